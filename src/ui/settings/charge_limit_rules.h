#pragma once

#include "model/charge_limit.h"
#include "platform/linux/charge_limit_client.h"
#include "platform/linux/upower_charge_limit.h"

#include <QString>
#include <optional>

namespace corvane::view {

// What the settings sheet and the power page say about the battery's charge limit.
QString chargeLimitText(const ChargeLimit& limit);
QString heldAtLimitText(const ChargeLimit& limit);
// The one line where no limit is offered: no battery at all, a battery whose driver is not
// known (a recording or a trace keeps the figures, not the driver), or which battery and
// driver have no thresholds.
QString noChargeLimitText(bool batteryPresent, const std::optional<QString>& battery,
                          const std::optional<QString>& driver);
// Whether the limit comes back after a restart, from the helper's kept file.
QString keptChargeLimitText(const std::optional<KeptChargeLimit>& kept);
// `upowerCanSwitch`: UPower's own limit can still be switched where the helper is missing.
QString chargeLimitUnavailableText(ChargeLimitOutcome why, bool upowerCanSwitch = false);
QString chargeLimitReplyText(const ChargeLimitReply& reply, ChargeLimitRequest::Kind kind);
// The charge bar's line while charging towards a limit below 100 %.
QString timeToLimitText(std::int64_t end, std::int64_t minutes);
QString heldAtLimitPill(const ChargeLimit& limit);

// The values being chosen in the settings sheet before they are applied: an end from 1 to
// 100 and, where the driver has one, a start below it.
struct ChargeLimitChoice {
    int end = 80;
    std::optional<int> start;

    static ChargeLimitChoice from(const ChargeLimit& limit);
    // One step of the end; the start moves down with it so that it stays below.
    ChargeLimitChoice stepEnd(int direction) const;
    // One step of the start, between 1 and one below the end.
    ChargeLimitChoice stepStart(int direction) const;
    // A preset end, with the start five below it where there is one.
    ChargeLimitChoice preset(int presetEnd) const;

    friend bool operator==(const ChargeLimitChoice&, const ChargeLimitChoice&) = default;
};

// Which way a change of the limit goes. UPower's own switch where UPower has a limit for the
// battery and the change is to UPower's preset, to no limit, or to full for once while UPower's
// limit is on; Corvane's helper otherwise, with UPower's limit switched off first where it is on,
// since UPower writes its preset again whenever it starts. Once the helper keeps a limit for the
// battery, every change stays with the helper, so that at boot the two never write different
// limits.
enum class ChargeLimitRoute { helper, upowerOn, upowerOff, upowerOffThenHelper };
ChargeLimitRoute chargeLimitRoute(ChargeLimitRequest::Kind kind, const ChargeLimitChoice& choice,
                                  const std::optional<UPowerChargeThreshold>& upower,
                                  bool keptByHelper);
// Whether the choice is UPower's preset.
bool isUPowerPreset(const ChargeLimitChoice& choice, const UPowerChargeThreshold& upower);
// What the settings sheet says of the way the chosen limit would be set.
QString chargeLimitRouteText(ChargeLimitRoute route, const std::optional<UPowerChargeThreshold>& upower);
// UPower's limit, while on, and while lifted for one full charge.
QString upowerKeptText(const UPowerChargeThreshold& upower);
// The summary where the driver has no threshold files and UPower limits the charge.
QString upowerOnlyText(const UPowerChargeThreshold& upower);
QString upowerLiftedText(const UPowerChargeThreshold& upower);
// Said after the helper failed once UPower's limit had been switched off for it.
QString upowerLeftOffText();
// UPower's answer to a switch of its limit.
QString upowerReplyText(const ChargeLimitReply& reply, ChargeLimitRoute route,
                        ChargeLimitRequest::Kind kind);

} // namespace corvane::view
