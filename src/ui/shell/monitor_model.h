#pragma once

#include "ui/adapter/adapter_page.h"
#include "ui/charts/live_history.h"
#include "ui/components/palette.h"
#include "ui/components/view_gate.h"
#include "ui/devices/devices_page.h"
#include "ui/settings/background_recorder.h"
#include "ui/settings/charge_limit_control.h"
#include "ui/settings/notification_switches.h"
#include "ui/settings/panel_indicator_switch.h"
#include "ui/thermal/thermal_page.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <tuple>

namespace corvane {

class HistoryPage;
class BatteryStretchesPage;
class BatteryHealthPage;
class PowerMonitor;
class PowerPage;

// What the screens read of the one PowerMonitor, as properties QML binds to: only what a
// QML file binds, the rest is the pages' own models. It owns no data: every property is
// computed from the monitor when read. The snapshot's figures come
// in groups, each with its own change signal that is sent only when a figure of the group
// changed, so that a tick re-runs only the bindings whose inputs changed. A figure the
// platform does not report is `undefined`, never 0.
//
// Nothing is kept up to date while the window is not on screen: the pages' models and the
// snapshot's figures hold their changes back until it is again (see ViewGate). The monitor
// itself goes on recording.
// The screens change the monitor only through the two preferences here and the history
// page's deletions.
class MonitorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The monitor model is handed to the root view by the application.")
    Q_MOC_INCLUDE("ui/history/history_page.h")
    Q_MOC_INCLUDE("ui/history/battery_stretches_page.h")

    // Preferences, written through to the settings file at once.
    Q_PROPERTY(bool keepScreenAwakeWhileCharging READ keepScreenAwakeWhileCharging WRITE
                   setKeepScreenAwakeWhileCharging NOTIFY keepScreenAwakeWhileChargingChanged)
    Q_PROPERTY(double configuredBatteryWattHours READ configuredBatteryWattHours WRITE
                   setConfiguredBatteryWattHours NOTIFY configuredBatteryWattHoursChanged)

    // The latest snapshot: the hottest sensor, the battery's record.
    Q_PROPERTY(QVariant hottestTemperature READ hottestTemperature NOTIFY
                   hottestTemperatureChanged)
    Q_PROPERTY(QVariant cycleCount READ cycleCount NOTIFY batteryRecordChanged)

    // The power page's accent: heat, wireless, charger, muted or caution.
    Q_PROPERTY(corvane::Palette::Tint stateTint READ stateTint NOTIFY stateTintChanged)

    // What the History page must say about the history file (see history_notices.h).
    Q_PROPERTY(QStringList historyNotices READ historyNotices NOTIFY storeStatusChanged)

    // The pages' own models.
    Q_PROPERTY(corvane::PowerPage* powerPage READ powerPage CONSTANT)
    Q_PROPERTY(corvane::ThermalPage* thermalPage READ thermalPage CONSTANT)
    Q_PROPERTY(corvane::AdapterPage* adapterPage READ adapterPage CONSTANT)
    Q_PROPERTY(corvane::DevicesPage* devicesPage READ devicesPage CONSTANT)
    // The history pages' figures and their undoable deletion.
    Q_PROPERTY(corvane::HistoryPage* historyPage READ historyPage CONSTANT)
    Q_PROPERTY(corvane::BatteryStretchesPage* batteryStretchesPage READ batteryStretchesPage CONSTANT)
    Q_PROPERTY(corvane::BatteryHealthPage* batteryHealthPage READ batteryHealthPage CONSTANT)
    // The settings sheet's charge limit: shown, and set through the privileged helper.
    Q_PROPERTY(corvane::ChargeLimitControl* chargeLimit READ chargeLimit CONSTANT)
    // The settings sheet's switches for the notifications.
    Q_PROPERTY(corvane::NotificationSwitches* notifications READ notifications CONSTANT)
    // The live history as the live charts read it (the last three minutes).
    Q_PROPERTY(corvane::LiveHistory* liveHistory READ liveHistory CONSTANT)
    // The settings sheet's switch for the background recorder's user unit.
    Q_PROPERTY(corvane::BackgroundRecorder* backgroundRecorder READ backgroundRecorder CONSTANT)
    // The settings sheet's switch for the panel indicator.
    Q_PROPERTY(corvane::PanelIndicatorSwitch* panelIndicator READ panelIndicator CONSTANT)

    // Device facts.
    Q_PROPERTY(bool sensorsAvailable READ sensorsAvailable NOTIFY sensorsAvailableChanged)
    Q_PROPERTY(QString modelIdentifier READ modelIdentifier CONSTANT)
    Q_PROPERTY(QString systemText READ systemText CONSTANT)

    // The settings page's figures. The battery energy in use follows both the stepper and
    // what the battery reports.
    Q_PROPERTY(QString batteryWattHoursText READ batteryWattHoursText NOTIFY
                   batteryEnergyChanged)
    Q_PROPERTY(QVariant batteryHealthText READ batteryHealthText NOTIFY batteryRecordChanged)
    Q_PROPERTY(QVariant designCapacityNote READ designCapacityNote NOTIFY batteryRecordChanged)
    // The battery energy in use comes from the battery itself (its design energy or design
    // capacity), not from the stepper: the stepper is then not offered.
    Q_PROPERTY(bool batteryEnergyReported READ batteryEnergyReported NOTIFY batteryRecordChanged)
    // The capacities as designed and when full now, in Wh where the battery gives its energy,
    // else in mAh; undefined when not reported.
    Q_PROPERTY(QVariant designCapacityText READ designCapacityText NOTIFY batteryRecordChanged)
    Q_PROPERTY(QVariant fullCapacityText READ fullCapacityText NOTIFY batteryRecordChanged)

public:
    // `setsThisMachine`: the window reads this machine's own /sys, so the charge limit it shows
    // can be set (never for a copied tree or a recording, whose limit the helper cannot reach).
    explicit MonitorModel(PowerMonitor& monitor, bool setsThisMachine = false,
                          QObject* parent = nullptr);
    ~MonitorModel() override;

    PowerMonitor& monitor() const { return m_monitor; }

    bool keepScreenAwakeWhileCharging() const;
    void setKeepScreenAwakeWhileCharging(bool keep);
    double configuredBatteryWattHours() const;
    void setConfiguredBatteryWattHours(double wattHours);

    QVariant hottestTemperature() const;
    QVariant cycleCount() const;

    Palette::Tint stateTint() const;

    QStringList historyNotices() const;

    PowerPage* powerPage() const { return m_powerPage; }
    ThermalPage* thermalPage() const { return m_thermalPage.get(); }
    AdapterPage* adapterPage() const { return m_adapterPage.get(); }
    DevicesPage* devicesPage() const { return m_devicesPage.get(); }
    HistoryPage* historyPage() const { return m_historyPage.get(); }
    BatteryStretchesPage* batteryStretchesPage() const { return m_stretchesPage.get(); }
    BatteryHealthPage* batteryHealthPage() const { return m_healthPage.get(); }
    LiveHistory* liveHistory() const { return m_liveHistory.get(); }
    BackgroundRecorder* backgroundRecorder() const { return m_backgroundRecorder.get(); }
    ChargeLimitControl* chargeLimit() const { return m_chargeLimit.get(); }
    NotificationSwitches* notifications() const { return m_notifications.get(); }
    PanelIndicatorSwitch* panelIndicator() const { return m_panelIndicator.get(); }

    bool sensorsAvailable() const;
    QString modelIdentifier() const;
    QString systemText() const;

    QString batteryWattHoursText() const;
    QVariant batteryHealthText() const;
    QVariant designCapacityNote() const;
    bool batteryEnergyReported() const;
    QVariant designCapacityText() const;
    QVariant fullCapacityText() const;

    // Whether the window is on screen (exposed); the application follows its window.
    void setWindowExposed(bool exposed);
    bool windowExposed() const { return m_windowExposed; }

    // One tap of the battery-energy stepper (+1 up, −1 down); stores at once.
    Q_INVOKABLE void stepBatteryWattHours(int direction);

Q_SIGNALS:
    void keepScreenAwakeWhileChargingChanged();
    void configuredBatteryWattHoursChanged();
    void hottestTemperatureChanged();
    void batteryRecordChanged();
    void batteryEnergyChanged();
    void sensorsAvailableChanged();
    void stateTintChanged();
    void storeStatusChanged();

private:
    // Compares the snapshot's figures with those last announced and sends the signal of
    // each group that changed.
    void announceSnapshot();
    // Opens the gates while the window is on screen, shuts them while it is not.
    void applyOnScreen();
    qint64 thermalState() const;

    PowerMonitor& m_monitor;
    std::unique_ptr<HistoryPage> m_historyPage;
    std::unique_ptr<BatteryStretchesPage> m_stretchesPage;
    std::unique_ptr<BatteryHealthPage> m_healthPage;
    std::unique_ptr<AdapterPage> m_adapterPage;
    std::unique_ptr<DevicesPage> m_devicesPage;
    std::unique_ptr<LiveHistory> m_liveHistory;
    std::unique_ptr<ThermalPage> m_thermalPage;
    PowerPage* m_powerPage = nullptr;
    std::unique_ptr<BackgroundRecorder> m_backgroundRecorder;
    std::unique_ptr<ChargeLimitControl> m_chargeLimit;
    std::unique_ptr<NotificationSwitches> m_notifications;
    std::unique_ptr<PanelIndicatorSwitch> m_panelIndicator;

    bool m_windowExposed = true;
    ViewGate m_snapshotGate{this, [this] { announceSnapshot(); }};
    // The figures last announced, group by group.
    using BatteryRecord = std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>,
                                     std::optional<std::int64_t>, std::optional<double>,
                                     std::optional<double>>;
    std::optional<double> m_hottest;
    BatteryRecord m_batteryRecord;
    bool m_sensorsAvailable = false;
    Palette::Tint m_stateTint = Palette::Tint::Muted;
};

} // namespace corvane
