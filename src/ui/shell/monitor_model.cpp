/*
 * Gathers the per-page models, the charge-limit control and the notification and panel switches
 * behind one QML-facing object over a PowerMonitor, together with the settings sheet's battery
 * figures. The constructor builds each page from the same monitor and relays the monitor's signals
 * as this object's. Snapshot-derived values are cached in announceSnapshot and announced only when
 * they differ from the cache. m_snapshotGate is told of snapshot and thermal changes, and whether
 * the window is exposed opens or closes it and sets each page's on-screen flag together.
 */
#include "ui/shell/monitor_model.h"

#include "privileged/charge_limit_paths.h"
#include "monitor/battery_health_recorder.h"
#include "ui/history/battery_health_page.h"
#include "ui/history/battery_stretches_page.h"
#include "ui/history/history_notices.h"

#include "model/battery_presence.h"
#include "monitor/power_monitor.h"
#include "ui/adapter/adapter_page.h"
#include "ui/charts/live_history.h"
#include "ui/components/platform_texts.h"
#include "ui/components/store_if_changed.h"
#include "ui/components/view_rules.h"
#include "ui/devices/devices_page.h"
#include "ui/history/history_page.h"
#include "ui/power/power_page.h"
#include "ui/power/power_rules.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace corvane {

namespace {

// An empty optional becomes an invalid QVariant, so QML sees no value rather than a zero.
template <typename T> QVariant optionalValue(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant();
}

} // namespace

// `setsThisMachine` decides both whether the charge-limit client may set limits and whether
// UPower's limit is reached over the system bus at all.
MonitorModel::MonitorModel(PowerMonitor& monitor, bool setsThisMachine, QObject* parent)
    : QObject(parent),
      m_monitor(monitor),
      m_historyPage(std::make_unique<HistoryPage>(monitor)),
      m_stretchesPage(std::make_unique<BatteryStretchesPage>(monitor)),
      m_healthPage(std::make_unique<BatteryHealthPage>(monitor.health())),
      m_adapterPage(std::make_unique<AdapterPage>(monitor)),
      m_devicesPage(std::make_unique<DevicesPage>(monitor)),
      m_liveHistory(std::make_unique<LiveHistory>(monitor)),
      m_thermalPage(std::make_unique<ThermalPage>(monitor, monitor.deviceForm())),
      m_powerPage(new PowerPage(monitor, this)),
      m_backgroundRecorder(std::make_unique<BackgroundRecorder>()),
      m_chargeLimit(std::make_unique<ChargeLimitControl>(
          monitor,
          std::make_unique<ChargeLimitClient>(ChargeLimitClient::findPkexec(),
                                              ChargeLimitClient::installedHelper(),
                                              setsThisMachine),
          QString::fromLatin1(privileged::kKeptFile),
          // UPower's own limit is this machine's: a copied tree or a recording has none.
          setsThisMachine ? std::make_unique<UPowerChargeLimit>(QDBusConnection::systemBus())
                          : nullptr)),
      m_notifications(std::make_unique<NotificationSwitches>(monitor.preferences())),
      m_panelIndicator(std::make_unique<PanelIndicatorSwitch>()) {
    // Run once at once as well as on each change, so the history page starts with the recorder's
    // current state.
    const auto followRecorder = [this] {
        m_historyPage->setRecordsInBackground(m_backgroundRecorder->recordsInBackground());
    };
    connect(m_backgroundRecorder.get(), &BackgroundRecorder::changed, this, followRecorder);
    followRecorder();
    connect(&monitor, &PowerMonitor::keepScreenAwakeWhileChargingChanged, this,
            &MonitorModel::keepScreenAwakeWhileChargingChanged);
    connect(&monitor, &PowerMonitor::configuredBatteryWattHoursChanged, this,
            &MonitorModel::configuredBatteryWattHoursChanged);
    // The energy texts depend on both the configured watt hours and the battery record, so a
    // change of either is announced as batteryEnergyChanged.
    connect(this, &MonitorModel::configuredBatteryWattHoursChanged, this,
            &MonitorModel::batteryEnergyChanged);
    connect(this, &MonitorModel::batteryRecordChanged, this, &MonitorModel::batteryEnergyChanged);
    m_snapshotGate.noteOn(&monitor, &PowerMonitor::snapshotChanged);
    connect(&monitor, &PowerMonitor::storeStatusChanged, this, &MonitorModel::storeStatusChanged);
    if (auto* thermal = monitor.thermal()) m_snapshotGate.noteOn(thermal, &ThermalMonitor::stateChanged);
    // Fills the caches before QML first reads them.
    announceSnapshot();
    // Gives every page the starting exposure before the window reports any expose event.
    applyOnScreen(); // a window on screen
}

void MonitorModel::announceSnapshot() {
    const PowerSnapshot& s = m_monitor.snapshot();
    const auto& hottest = s.hottestSensor();
    // storeIfChanged stores and returns true only on a change, so each signal fires just when its
    // value moved.
    if (storeIfChanged(m_hottest, hottest ? std::optional<double>(hottest->value) : std::nullopt))
        Q_EMIT hottestTemperatureChanged();
    if (storeIfChanged(m_batteryRecord,
                       BatteryRecord{s.cycleCount(), s.designCapacity(), s.maxCapacity(),
                                     s.designEnergyWattHours(), s.fullEnergyWattHours()}))
        Q_EMIT batteryRecordChanged();
    if (storeIfChanged(m_sensorsAvailable, sensorsAvailable())) Q_EMIT sensorsAvailableChanged();
    if (storeIfChanged(m_stateTint, stateTint())) Q_EMIT stateTintChanged();
}

void MonitorModel::setWindowExposed(bool exposed) {
    // Pages are only told again when the exposure actually flips.
    if (storeIfChanged(m_windowExposed, exposed)) applyOnScreen();
}

void MonitorModel::applyOnScreen() {
    // Every page, not only the one shown: a page whose lists change in the turn it is
    // shown has its rows set out on top of each other by the layouts (the adapter's rails).
    m_snapshotGate.setOpen(m_windowExposed);
    m_powerPage->setOnScreen(m_windowExposed);
    m_liveHistory->setOnScreen(m_windowExposed);
    m_thermalPage->setOnScreen(m_windowExposed);
    m_adapterPage->setOnScreen(m_windowExposed);
    m_devicesPage->setOnScreen(m_windowExposed);
    m_historyPage->setOnScreen(m_windowExposed);
    m_healthPage->setOnScreen(m_windowExposed);
}

MonitorModel::~MonitorModel() = default;

bool MonitorModel::keepScreenAwakeWhileCharging() const {
    return m_monitor.keepScreenAwakeWhileCharging();
}
void MonitorModel::setKeepScreenAwakeWhileCharging(bool keep) {
    m_monitor.setKeepScreenAwakeWhileCharging(keep);
}
double MonitorModel::configuredBatteryWattHours() const {
    return m_monitor.configuredBatteryWattHours();
}
void MonitorModel::setConfiguredBatteryWattHours(double wattHours) {
    m_monitor.setConfiguredBatteryWattHours(wattHours);
}

QVariant MonitorModel::hottestTemperature() const {
    const auto& hottest = m_monitor.snapshot().hottestSensor();
    return hottest ? QVariant(hottest->value) : QVariant();
}
QVariant MonitorModel::cycleCount() const {
    return optionalValue(m_monitor.snapshot().cycleCount());
}
qint64 MonitorModel::thermalState() const {
    // With no thermal monitor the state is 0.
    return m_monitor.thermal() ? m_monitor.thermal()->state() : 0;
}
Palette::Tint MonitorModel::stateTint() const {
    const PowerSnapshot& s = m_monitor.snapshot();
    // The tint is chosen from throttling, a wireless input, an external connection and whether a
    // battery is present.
    return Palette::tintOf(view::stateTint(isThrottled(thermalState()), s.isWirelessInput(),
                                           s.externalConnected(), hasBattery(s)));
}

QStringList MonitorModel::historyNotices() const {
    return corvane::historyNotices(m_monitor.storeStatus(), m_monitor.store().directory());
}

bool MonitorModel::sensorsAvailable() const {
    // Both the sensors and at least one sensor service are needed.
    return m_monitor.hasSensors() && m_monitor.sensorServiceCount() > 0;
}
QString MonitorModel::modelIdentifier() const { return m_monitor.modelIdentifier(); }
QString MonitorModel::systemText() const {
    // A recording or a copied tree shows its own machine's system, or none: never this one's.
    if (const auto& machine = m_monitor.machine()) return machine->system.value_or(QString());
    const QString pattern = platform_text::text(QStringLiteral("settings.system"));
    // The Linux wording fills in the distribution's name and the kernel version; otherwise only
    // the product version goes into the pattern.
    if (platform_text::linuxWording())
        return pattern.arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
    return pattern.arg(QSysInfo::productVersion());
}

// The value in use: the battery's own where it gives one, else the one set here.
QString MonitorModel::batteryWattHoursText() const {
    // Shown with one decimal place.
    return QCoreApplication::translate("SettingsView", "%1 Wh")
        .arg(view::fixed(m_monitor.effectiveBatteryWattHours(m_monitor.snapshot()), 1));
}
QVariant MonitorModel::batteryHealthText() const {
    const auto& snapshot = m_monitor.snapshot();
    // The capacity-based health is preferred; the energy-based one is used only when that gives no
    // text.
    if (auto health = view::batteryHealthText(snapshot.maxCapacity(), snapshot.designCapacity()))
        return *health;
    return optionalValue(
        view::energyHealthText(snapshot.fullEnergyWattHours(), snapshot.designEnergyWattHours()));
}
bool MonitorModel::batteryEnergyReported() const {
    const auto& snapshot = m_monitor.snapshot();
    // True when a design energy is stated or the design capacity is one the view rules accept.
    return snapshot.designEnergyWattHours().has_value() ||
           view::usesDesignCapacity(snapshot.designCapacity());
}
QVariant MonitorModel::designCapacityText() const {
    const auto& snapshot = m_monitor.snapshot();
    return optionalValue(
        view::capacityText(snapshot.designEnergyWattHours(), snapshot.designCapacity()));
}
QVariant MonitorModel::fullCapacityText() const {
    const auto& snapshot = m_monitor.snapshot();
    return optionalValue(view::capacityText(snapshot.fullEnergyWattHours(), snapshot.maxCapacity()));
}
QVariant MonitorModel::designCapacityNote() const {
    const auto& snapshot = m_monitor.snapshot();
    // A pack that states its energy: that figure is the one in use (see
    // PowerMonitor::effectiveBatteryWattHours), and the note names it.
    if (const auto energy = snapshot.designEnergyWattHours()) {
        return QCoreApplication::translate(
                   "SettingsView",
                   "The battery reported a design energy of %1 Wh on this system, so that "
                   "value is being used instead.")
            .arg(view::fixed(*energy, 1));
    }
    const auto design = snapshot.designCapacity();
    // With neither a design energy nor a usable design capacity there is no note.
    if (!view::usesDesignCapacity(design)) return {};
    return platform_text::text(QStringLiteral("settings.designCapacity.prefix")) +
           QString::number(*design) +
           QCoreApplication::translate(
               "SettingsView", " mAh on this system, so that value is being used instead.");
}

void MonitorModel::stepBatteryWattHours(int direction) {
    // The step size and its bounds are left to view::stepBatteryWattHours; the monitor's signal
    // then updates the sheet.
    m_monitor.setConfiguredBatteryWattHours(
        view::stepBatteryWattHours(m_monitor.configuredBatteryWattHours(), direction));
}

} // namespace corvane
