#include "ui/settings/charge_limit_control.h"

#include "model/battery_presence.h"
#include "monitor/power_monitor.h"

namespace corvane {

ChargeLimitControl::ChargeLimitControl(PowerMonitor& monitor,
                                       std::unique_ptr<ChargeLimitClient> client,
                                       QString keptFile, QObject* parent)
    : QObject(parent),
      m_monitor(monitor),
      m_client(std::move(client)),
      m_keptFile(std::move(keptFile)) {
    connect(&monitor, &PowerMonitor::snapshotChanged, this, &ChargeLimitControl::follow);
    connect(m_client.get(), &ChargeLimitClient::busyChanged, this, &ChargeLimitControl::changed);
    connect(m_client.get(), &ChargeLimitClient::finished, this, &ChargeLimitControl::finished);
    refresh();
}

ChargeLimitControl::~ChargeLimitControl() = default;

void ChargeLimitControl::refresh() {
    follow();
    m_kept = m_battery ? readKeptChargeLimit(m_keptFile, *m_battery) : std::nullopt;
    Q_EMIT changed();
}

void ChargeLimitControl::follow() {
    const PowerSnapshot& s = m_monitor.snapshot();
    // A limit lifted for one full charge ends when the battery is full: the boot and resume
    // unit ends it too, but a machine that stays on would otherwise charge to 100 % for good.
    // Once a run, so that a refusal cannot bring a password dialog back every second.
    if (m_kept && m_kept->untilFull && s.isFullyCharged() && !m_endedLift && canSet() &&
        !busy()) {
        m_endedLift = true;
        send({ChargeLimitRequest::Kind::applyKept, {}, 100, std::nullopt});
    }
    auto limit = chargeLimit(s);
    auto battery = batteryName(s);
    auto driver = batteryDriver(s);
    const bool present = hasBattery(s);
    if (limit == m_limit && battery == m_battery && driver == m_driver &&
        present == m_batteryPresent) {
        return;
    }
    m_batteryPresent = present;
    m_limit = std::move(limit);
    m_battery = std::move(battery);
    m_driver = std::move(driver);
    if (m_limit && !m_chosenByUser) {
        m_choice = view::ChargeLimitChoice::from(*m_limit);
    }
    Q_EMIT changed();
}

QString ChargeLimitControl::summary() const {
    return m_limit ? view::chargeLimitText(*m_limit)
                   : view::noChargeLimitText(m_batteryPresent, m_battery, m_driver);
}

QString ChargeLimitControl::keptNote() const {
    // What this machine keeps says nothing about a copied tree's battery.
    if (!m_limit || m_client->unavailable() == ChargeLimitOutcome::notThisMachine)
        return {};
    return view::keptChargeLimitText(m_kept);
}

QString ChargeLimitControl::unavailableNote() const {
    const auto why = m_client->unavailable();
    return offered() && why ? view::chargeLimitUnavailableText(*why) : QString();
}

bool ChargeLimitControl::canApply() const {
    if (!canSet() || busy()) {
        return false;
    }
    return m_choice != view::ChargeLimitChoice::from(*m_limit) || !m_kept;
}

bool ChargeLimitControl::canChargeFullOnce() const {
    if (!canSet() || busy() || (m_kept && m_kept->untilFull)) {
        return false;
    }
    return m_limit->limits() || (m_kept && m_kept->end < 100);
}

void ChargeLimitControl::choose(const view::ChargeLimitChoice& choice) {
    m_choice = choice;
    m_chosenByUser = true;
    m_resultNote.clear();
    Q_EMIT changed();
}

void ChargeLimitControl::stepEnd(int direction) { choose(m_choice.stepEnd(direction)); }
void ChargeLimitControl::stepStart(int direction) { choose(m_choice.stepStart(direction)); }
void ChargeLimitControl::choosePreset(int end) { choose(m_choice.preset(end)); }

void ChargeLimitControl::apply() {
    if (canApply()) {
        send({ChargeLimitRequest::Kind::set, *m_battery, m_choice.end, m_choice.start});
    }
}

void ChargeLimitControl::chargeFullOnce() {
    if (canChargeFullOnce()) {
        send({ChargeLimitRequest::Kind::fullOnce, *m_battery, 100, std::nullopt});
    }
}

void ChargeLimitControl::send(const ChargeLimitRequest& request) {
    m_lastKind = request.kind;
    m_resultNote.clear();
    m_client->request(request);
    Q_EMIT changed();
}

void ChargeLimitControl::finished(const ChargeLimitReply& reply) {
    if (reply.outcome == ChargeLimitOutcome::done) {
        m_chosenByUser = false; // follow the driver's values, now the new ones
    }
    // Ending a lift on its own is said only when it fails.
    if (m_lastKind != ChargeLimitRequest::Kind::applyKept || reply.outcome != ChargeLimitOutcome::done) {
        m_resultNote = view::chargeLimitReplyText(reply, m_lastKind);
    }
    refresh();
}

} // namespace corvane
