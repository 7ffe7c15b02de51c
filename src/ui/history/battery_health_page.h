#pragma once

#include "sessions/health_trend.h"
#include "ui/components/view_gate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class BatteryHealthRecorder;

// What the history's battery health panel shows, from the health log: the capacity as a
// percent of design over time (what the battery reports, and what Corvane measured from
// charges, which is labelled as inferred), the cycle count, how fast the capacity fades and
// when it is projected to reach 80 % of design. Every battery the log knows is a line of its
// own on the chart (a new battery starts a new line); the figures, the trend and the
// projection are the battery's in the device now. Every text is the one the panel draws;
// one that does not apply is empty.
class BatteryHealthPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The battery health model belongs to the monitor model.")

    // Whether the log holds anything to show for the battery in the device now.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString batteryName READ batteryName NOTIFY changed)
    // The newest reported capacity as a percent of design ("94"), and the same in Wh.
    Q_PROPERTY(QString reportedPercent READ reportedPercent NOTIFY changed)
    Q_PROPERTY(QString reportedDetail READ reportedDetail NOTIFY changed)
    // The newest capacity Corvane measured from a charge, as a percent of design.
    Q_PROPERTY(QString measuredPercent READ measuredPercent NOTIFY changed)
    Q_PROPERTY(QString measuredDetail READ measuredDetail NOTIFY changed)
    // Empty when the battery does not report one.
    Q_PROPERTY(QString cycleCount READ cycleCount NOTIFY changed)
    Q_PROPERTY(QString fadePerYear READ fadePerYear NOTIFY changed)
    Q_PROPERTY(QString fadePer100Cycles READ fadePer100Cycles NOTIFY changed)
    // "Projected 80 %: 2029 (2028–2031)", only from a falling trend over enough records; the
    // year alone when the whole range falls in it.
    Q_PROPERTY(QString projection READ projection NOTIFY changed)
    // Why nothing is projected, or where the trend comes from; one line.
    Q_PROPERTY(QString trendNote READ trendNote NOTIFY changed)
    // Said when the log holds more than one battery.
    Q_PROPERTY(QString batteriesNote READ batteriesNote NOTIFY changed)

    // The chart: keys in seconds since 2001, values in percent of design. A gap (not a
    // number) between two batteries breaks their lines.
    Q_PROPERTY(QList<qreal> reportedKeys READ reportedKeys NOTIFY changed)
    Q_PROPERTY(QList<qreal> reportedValues READ reportedValues NOTIFY changed)
    Q_PROPERTY(QList<qreal> measuredKeys READ measuredKeys NOTIFY changed)
    Q_PROPERTY(QList<qreal> measuredValues READ measuredValues NOTIFY changed)
    // The fitted line over the current battery's records, when there is a trend.
    Q_PROPERTY(QList<qreal> trendKeys READ trendKeys NOTIFY changed)
    Q_PROPERTY(QList<qreal> trendValues READ trendValues NOTIFY changed)
    Q_PROPERTY(qreal yFrom READ yFrom NOTIFY changed)
    Q_PROPERTY(qreal yTo READ yTo NOTIFY changed)

public:
    explicit BatteryHealthPage(BatteryHealthRecorder& health, QObject* parent = nullptr);

    // Everything the panel shows, made from a log.
    struct View {
        bool shown = false;
        QString batteryName;
        QString reportedPercent;
        QString reportedDetail;
        QString measuredPercent;
        QString measuredDetail;
        QString cycleCount;
        QString fadePerYear;
        QString fadePer100Cycles;
        QString projection;
        QString trendNote;
        QString batteriesNote;
        QList<qreal> reportedKeys;
        QList<qreal> reportedValues;
        QList<qreal> measuredKeys;
        QList<qreal> measuredValues;
        QList<qreal> trendKeys;
        QList<qreal> trendValues;
        qreal yFrom = 70;
        qreal yTo = 100;
        friend bool operator==(const View&, const View&) = default;
    };
    static View viewOf(const std::vector<HealthEntry>& log);

    // The trend's texts (empty when they do not apply): the fades in percent of design
    // ("3.2 % (3.0–3.4)").
    static QString fadePerYearText(const HealthTrend& trend);
    static QString fadePer100CyclesText(const HealthTrend& trend);
    static QString projectionText(const HealthTrend& trend);
    // `inferred`: the trend is from Corvane's measurements, the battery reporting none.
    static QString trendNoteText(const HealthTrend& trend, bool inferred);

    bool shown() const { return m_view.shown; }
    QString batteryName() const { return m_view.batteryName; }
    QString reportedPercent() const { return m_view.reportedPercent; }
    QString reportedDetail() const { return m_view.reportedDetail; }
    QString measuredPercent() const { return m_view.measuredPercent; }
    QString measuredDetail() const { return m_view.measuredDetail; }
    QString cycleCount() const { return m_view.cycleCount; }
    QString fadePerYear() const { return m_view.fadePerYear; }
    QString fadePer100Cycles() const { return m_view.fadePer100Cycles; }
    QString projection() const { return m_view.projection; }
    QString trendNote() const { return m_view.trendNote; }
    QString batteriesNote() const { return m_view.batteriesNote; }
    QList<qreal> reportedKeys() const { return m_view.reportedKeys; }
    QList<qreal> reportedValues() const { return m_view.reportedValues; }
    QList<qreal> measuredKeys() const { return m_view.measuredKeys; }
    QList<qreal> measuredValues() const { return m_view.measuredValues; }
    QList<qreal> trendKeys() const { return m_view.trendKeys; }
    QList<qreal> trendValues() const { return m_view.trendValues; }
    qreal yFrom() const { return m_view.yFrom; }
    qreal yTo() const { return m_view.yTo; }

    // Whether the window is on screen: while it is not, a change of the log is shown once
    // it is again (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    BatteryHealthRecorder& m_health;
    View m_view;
    ViewGate m_gate{this, [this] { rebuild(); }};
};

} // namespace corvane
