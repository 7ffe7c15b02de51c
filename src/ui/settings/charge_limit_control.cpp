#include "ui/settings/charge_limit_control.h"

#include "model/battery_presence.h"
#include "monitor/power_monitor.h"

#include <utility>

namespace corvane {

ChargeLimitControl::ChargeLimitControl(PowerMonitor& monitor,
                                       std::unique_ptr<ChargeLimitClient> client,
                                       QString keptFile, std::unique_ptr<UPowerChargeLimit> upower,
                                       QObject* parent)
    : QObject(parent),
      m_monitor(monitor),
      m_client(std::move(client)),
      m_keptFile(std::move(keptFile)),
      m_upower(std::move(upower)) {
    connect(&monitor, &PowerMonitor::snapshotChanged, this, &ChargeLimitControl::follow);
    connect(m_client.get(), &ChargeLimitClient::busyChanged, this, &ChargeLimitControl::changed);
    connect(m_client.get(), &ChargeLimitClient::finished, this, &ChargeLimitControl::finished);
    if (m_upower) {
        connect(m_upower.get(), &UPowerChargeLimit::changed, this, &ChargeLimitControl::changed);
        connect(m_upower.get(), &UPowerChargeLimit::busyChanged, this, &ChargeLimitControl::changed);
        connect(m_upower.get(), &UPowerChargeLimit::finished, this,
                &ChargeLimitControl::upowerFinished);
    }
    refresh();
}

ChargeLimitControl::~ChargeLimitControl() = default;

void ChargeLimitControl::refresh() {
    follow();
    m_kept = m_battery ? readKeptChargeLimit(m_keptFile, *m_battery) : std::nullopt;
    Q_EMIT changed();
}

void ChargeLimitControl::endLiftsWhenFull(const PowerSnapshot& s) {
    // A limit lifted for one full charge ends when the battery is full: the boot and resume
    // unit ends the helper's too, but a machine that stays on would otherwise charge to 100 %
    // for good, and UPower has no such end of its own. Once a run, so that a refusal cannot
    // bring a password dialog back every second.
    if (!s.isFullyCharged() || m_endedLift || busy()) {
        return;
    }
    if (m_kept && m_kept->untilFull && helperCanSet() && m_limit && m_battery) {
        m_endedLift = true;
        m_lastRoute = view::ChargeLimitRoute::helper;
        send({ChargeLimitRequest::Kind::applyKept, {}, 100, std::nullopt});
    } else if (upowerLiftedHere() && upowerThreshold()) {
        m_endedLift = true;
        m_lastKind = ChargeLimitRequest::Kind::applyKept;
        m_lastRoute = view::ChargeLimitRoute::upowerOn;
        switchUPower(true);
    }
}

void ChargeLimitControl::follow() {
    const PowerSnapshot& s = m_monitor.snapshot();
    endLiftsWhenFull(s);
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
    if (m_upower) {
        m_upower->setBattery(m_battery);
    }
    if (m_limit && !m_chosenByUser) {
        m_choice = view::ChargeLimitChoice::from(*m_limit);
    }
    Q_EMIT changed();
}

std::optional<UPowerChargeThreshold> ChargeLimitControl::upowerThreshold() const {
    return m_upower ? m_upower->threshold() : std::nullopt;
}

bool ChargeLimitControl::upowerLiftedHere() const {
    return m_battery && m_monitor.preferences().upowerLimitLiftedFor() == *m_battery;
}

QString ChargeLimitControl::summary() const {
    const auto upower = upowerThreshold();
    if (!m_limit) {
        return upower ? view::upowerOnlyText(*upower)
                      : view::noChargeLimitText(m_batteryPresent, m_battery, m_driver);
    }
    // UPower's limit while it is on: the thresholds UPower writes, which the driver's show too
    // unless something else wrote the driver's since.
    if (upower && upower->enabled && upower->end && !m_kept) {
        return view::chargeLimitText({*upower->end, upower->start, m_limit->offersStart});
    }
    return view::chargeLimitText(*m_limit);
}

QString ChargeLimitControl::keptNote() const {
    // What this machine keeps says nothing about a copied tree's battery.
    if (!offered() || m_client->unavailable() == ChargeLimitOutcome::notThisMachine)
        return {};
    if (const auto upower = upowerThreshold(); upower && !m_kept) {
        if (upower->enabled) return view::upowerKeptText(*upower);
        if (upowerLiftedHere()) return view::upowerLiftedText(*upower);
    }
    return view::keptChargeLimitText(m_kept);
}

QString ChargeLimitControl::unavailableNote() const {
    const auto why = m_client->unavailable();
    // Where UPower's switch is the whole control, the helper has nothing to do.
    return m_limit && why ? view::chargeLimitUnavailableText(*why, upowerThreshold().has_value())
                            : QString();
}

view::ChargeLimitRoute ChargeLimitControl::routeFor(ChargeLimitRequest::Kind kind) const {
    return view::chargeLimitRoute(kind, m_choice, upowerThreshold(), m_kept.has_value());
}

bool ChargeLimitControl::canTake(view::ChargeLimitRoute route) const {
    const bool needsHelper =
        route == view::ChargeLimitRoute::helper || route == view::ChargeLimitRoute::upowerOffThenHelper;
    return canSet() && !busy() && (!needsHelper || helperCanSet());
}

QString ChargeLimitControl::routeNote() const {
    if (!canSet()) {
        return {};
    }
    if (upowerOnly()) {
        return view::chargeLimitRouteText(upowerLimitOn() ? view::ChargeLimitRoute::upowerOff
                                                          : view::ChargeLimitRoute::upowerOn,
                                          upowerThreshold());
    }
    const auto route = routeFor(ChargeLimitRequest::Kind::set);
    return canTake(route) || busy() ? view::chargeLimitRouteText(route, upowerThreshold()) : QString();
}

QString ChargeLimitControl::upowerPreset() const {
    const auto upower = upowerThreshold();
    return canSet() && m_limit && upower && upower->end ? tr("UPower's %1%").arg(*upower->end) : QString();
}

bool ChargeLimitControl::canApply() const {
    if (!m_limit || !canTake(routeFor(ChargeLimitRequest::Kind::set))) {
        return false;
    }
    // Nothing new chosen: setting it again only makes sense where nobody keeps it yet.
    const auto upower = upowerThreshold();
    const bool keptByUPower = upower && upower->enabled && view::isUPowerPreset(m_choice, *upower);
    return m_choice != view::ChargeLimitChoice::from(*m_limit) || !(m_kept || keptByUPower);
}

bool ChargeLimitControl::canChargeFullOnce() const {
    if (!canTake(routeFor(ChargeLimitRequest::Kind::fullOnce)) || (m_kept && m_kept->untilFull)) {
        return false;
    }
    const auto upower = upowerThreshold();
    return (m_limit && m_limit->limits()) || (m_kept && m_kept->end < 100) ||
           (upower && upower->enabled);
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

void ChargeLimitControl::chooseUPowerPreset() {
    const auto upower = upowerThreshold();
    if (!upower || !upower->end) {
        return;
    }
    view::ChargeLimitChoice preset{*upower->end, m_choice.start};
    if (preset.start) {
        // The driver has a start: UPower's own, or else one below the end as the presets do.
        preset.start = upower->start.value_or(m_choice.preset(*upower->end).start.value_or(1));
    }
    choose(preset);
}

void ChargeLimitControl::switchUPowerLimit(bool on) {
    if (upowerOnly() && !busy() && upowerLimitOn() != on) {
        m_lastRoute = on ? view::ChargeLimitRoute::upowerOn : view::ChargeLimitRoute::upowerOff;
        m_lastKind = ChargeLimitRequest::Kind::set;
        switchUPower(on);
    }
}

void ChargeLimitControl::apply() {
    if (canApply()) {
        start(routeFor(ChargeLimitRequest::Kind::set),
              {ChargeLimitRequest::Kind::set, *m_battery, m_choice.end, m_choice.start});
    }
}

void ChargeLimitControl::chargeFullOnce() {
    if (canChargeFullOnce()) {
        start(routeFor(ChargeLimitRequest::Kind::fullOnce),
              {ChargeLimitRequest::Kind::fullOnce, *m_battery, 100, std::nullopt});
    }
}

void ChargeLimitControl::start(view::ChargeLimitRoute route, const ChargeLimitRequest& request) {
    m_lastRoute = route;
    m_lastKind = request.kind;
    switch (route) {
    case view::ChargeLimitRoute::helper:
        send(request);
        return;
    case view::ChargeLimitRoute::upowerOffThenHelper:
        m_afterUPowerOff = request;
        switchUPower(false);
        return;
    case view::ChargeLimitRoute::upowerOn:
    case view::ChargeLimitRoute::upowerOff:
        switchUPower(route == view::ChargeLimitRoute::upowerOn);
        return;
    }
}

void ChargeLimitControl::switchUPower(bool on) {
    m_resultNote.clear();
    m_upower->enable(on);
    Q_EMIT changed();
}

void ChargeLimitControl::upowerFinished(const ChargeLimitReply& reply) {
    const bool done = reply.outcome == ChargeLimitOutcome::done;
    auto next = std::exchange(m_afterUPowerOff, std::nullopt);
    if (done && next) {
        send(*next); // the helper's part; its answer is the one said
        return;
    }
    if (done) {
        m_chosenByUser = false;
        const bool lifted = m_lastKind == ChargeLimitRequest::Kind::fullOnce;
        // A lift is remembered until it ends; any other change of UPower's limit ends it.
        m_monitor.preferences().setUPowerLimitLiftedFor(lifted && m_battery ? *m_battery : QString());
    }
    // Ending a lift on its own is said only when it fails.
    if (m_lastKind != ChargeLimitRequest::Kind::applyKept || !done) {
        m_resultNote = view::upowerReplyText(reply, m_lastRoute, m_lastKind);
    }
    refresh();
}

void ChargeLimitControl::send(const ChargeLimitRequest& request) {
    m_lastKind = request.kind;
    m_resultNote.clear();
    m_client->request(request);
    Q_EMIT changed();
}

void ChargeLimitControl::finished(const ChargeLimitReply& reply) {
    const bool done = reply.outcome == ChargeLimitOutcome::done;
    if (done) {
        m_chosenByUser = false; // follow the driver's values, now the new ones
        if (m_lastKind != ChargeLimitRequest::Kind::applyKept) {
            // The helper's limit replaces a lift of UPower's: it is not to come back when full.
            m_monitor.preferences().setUPowerLimitLiftedFor(QString());
        }
    }
    // Ending a lift on its own is said only when it fails.
    if (m_lastKind != ChargeLimitRequest::Kind::applyKept || !done) {
        m_resultNote = view::chargeLimitReplyText(reply, m_lastKind);
        if (!done && m_lastRoute == view::ChargeLimitRoute::upowerOffThenHelper) {
            m_resultNote += QLatin1Char(' ') + view::upowerLeftOffText();
        }
    }
    refresh();
}

} // namespace corvane
