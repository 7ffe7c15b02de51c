#pragma once

#include "ui/charts/chart_item.h"
#include "ui/components/view_gate.h"

namespace corvane {

class PowerMonitor;

// The monitor's live history as the live charts read it: the samples of the last three
// minutes up to the newest one (older samples kept from before a pause are left out),
// keyed by date, with the columns "inputWatts", "batteryWatts" (the power into the
// battery), "drawnWatts" (the power drawn from it, as a positive figure) and
// "hottestTemperature". A column is not a number where the sample has no such figure (the
// chart breaks its line there): "batteryWatts" while the battery discharges, "drawnWatts"
// while it charges, both where the battery's power was not reported. It reads the monitor's own list on
// every paint, so nothing is copied per tick; the ranges below are worked out once per
// change of the history.
// The base is named in full so that QML tools see the inheritance.
class LiveHistory : public corvane::ChartSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live history is the monitor model's.")
    Q_PROPERTY(int count READ countInWindow NOTIFY changed)
    // The x range: three minutes ending at the newest sample.
    Q_PROPERTY(qreal windowStart READ windowStart NOTIFY changed)
    Q_PROPERTY(qreal windowEnd READ windowEnd NOTIFY changed)
    // The power chart's y range is 0 … powerTop.
    Q_PROPERTY(qreal powerTop READ powerTop NOTIFY changed)
    // Whether any sample in the window draws from the battery (the chart's legend names
    // that series only then).
    Q_PROPERTY(bool hasDraw READ hasDraw NOTIFY changed)
    // The temperature chart's y range.
    Q_PROPERTY(qreal temperatureFrom READ temperatureFrom NOTIFY changed)
    Q_PROPERTY(qreal temperatureTo READ temperatureTo NOTIFY changed)

public:
    enum Column { inputWatts, batteryWatts, drawnWatts, hottestTemperature };

    explicit LiveHistory(const PowerMonitor& monitor, QObject* parent = nullptr);

    qsizetype count() const override;
    double key(qsizetype index) const override;
    int column(QStringView role) const override;
    double value(qsizetype index, int column) const override;

    int countInWindow() const { return static_cast<int>(count()); }
    qreal windowStart() const { return m_time.lo; }
    qreal windowEnd() const { return m_time.hi; }
    qreal powerTop() const { return m_power.hi; }
    bool hasDraw() const { return m_hasDraw; }
    qreal temperatureFrom() const { return m_temperature.lo; }
    qreal temperatureTo() const { return m_temperature.hi; }

    // Recomputes the window and the ranges; the monitor's live-history signal calls it.
    void refresh();
    // Whether the window is on screen: while it is not, the ranges are worked out once it
    // is (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }

private:
    const PowerMonitor& m_monitor;
    std::size_t m_first = 0;
    chart::Domain m_time{-chart::liveWindowSeconds, 0.0};
    chart::Domain m_power{0.0, 5.0};
    bool m_hasDraw = false;
    chart::Domain m_temperature{20.0, 50.0};
    ViewGate m_gate{this, [this] { refresh(); }};
};

} // namespace corvane
