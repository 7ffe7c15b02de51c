#pragma once

#include "model/charge_limit.h"
#include "platform/linux/charge_limit_client.h"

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
QString chargeLimitUnavailableText(ChargeLimitOutcome why);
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

} // namespace corvane::view
