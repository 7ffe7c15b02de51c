/*
 * Holds the pure rules behind the charge-limit settings. They word the driver's thresholds, a kept
 * limit, UPower's own limit and the replies to a change as translated texts. They step and clamp a
 * chosen end and start, and pick the route a change takes: the helper, UPower on, UPower off, or
 * UPower off and then the helper. chargeLimitRoute() and isUPowerPreset() make the decisions, and
 * the route and reply texts word the same routes and outcomes.
 */
#include "ui/settings/charge_limit_rules.h"

#include "ui/components/view_rules.h"

#include <QCoreApplication>
#include <algorithm>

namespace corvane::view {

namespace {

// This file's texts, translated in the context "ChargeLimit".
struct ChargeLimitTexts {
    Q_DECLARE_TR_FUNCTIONS(ChargeLimit)
};

// Used by ChargeLimitChoice::from() when the driver reports no start, and by preset() for every
// preset.
constexpr int kStartBelowEnd = 5; // how far below a preset end charging resumes

} // namespace

QString chargeLimitText(const ChargeLimit& limit) {
    // A limit that does not limit still shows the driver's start, if it has one.
    if (!limit.limits()) {
        return limit.start ? ChargeLimitTexts::tr("No limit: charging goes on to 100%, and resumes below %1%.")
                                 .arg(*limit.start)
                           : ChargeLimitTexts::tr("No limit: charging goes on to 100%.");
    }
    return limit.start ? ChargeLimitTexts::tr("Charging stops at %1%, resumes below %2%.")
                             .arg(limit.end)
                             .arg(*limit.start)
                       : ChargeLimitTexts::tr("Charging stops at %1%.").arg(limit.end);
}

QString heldAtLimitText(const ChargeLimit& limit) {
    return limit.start ? ChargeLimitTexts::tr("Charging is held by the charge limit: it stopped at %1% and "
                            "resumes below %2%.")
                             .arg(limit.end)
                             .arg(*limit.start)
                       : ChargeLimitTexts::tr("Charging is held by the charge limit of %1%.").arg(limit.end);
}

QString noChargeLimitText(bool batteryPresent, const std::optional<QString>& battery,
                          const std::optional<QString>& driver) {
    // Checked in order: no battery at all, then an unknown battery, then whether the driver's name
    // can be shown.
    if (!batteryPresent) {
        return ChargeLimitTexts::tr("No limit offered: this computer has no battery of its own.");
    }
    if (!battery) {
        return ChargeLimitTexts::tr("No limit shown: the battery's driver is not known here, so neither are its "
                  "charge thresholds.");
    }
    if (driver) {
        return ChargeLimitTexts::tr("No limit offered: the driver of %1 (%2) has no charge thresholds, so there "
                  "is nothing to set.")
            .arg(*battery, *driver);
    }
    return ChargeLimitTexts::tr("No limit offered: the driver of %1 has no charge thresholds, so there is "
              "nothing to set.")
        .arg(*battery);
}

QString keptChargeLimitText(const std::optional<KeptChargeLimit>& kept) {
    // Three cases: nothing kept, a lift until full that names the end it returns to, and a kept
    // limit.
    if (!kept) {
        return ChargeLimitTexts::tr("Not kept by Corvane: a limit set elsewhere may be forgotten at the next "
                  "start.");
    }
    if (kept->untilFull) {
        return ChargeLimitTexts::tr("Lifted for one full charge: back to %1% once the battery is full.")
            .arg(kept->end);
    }
    return ChargeLimitTexts::tr("Kept by Corvane: written again at every start and after every resume.");
}

QString chargeLimitUnavailableText(ChargeLimitOutcome why, bool upowerCanSwitch) {
    // A copied tree or a recording wins over everything else, whether or not UPower could switch.
    if (why == ChargeLimitOutcome::notThisMachine) {
        return ChargeLimitTexts::tr("This window reads a copied tree or a recording, so the limit is only shown: "
                  "it is set on this computer's own battery.");
    }
    if (upowerCanSwitch) {
        return ChargeLimitTexts::tr("The charge-limit helper or pkexec is not installed: only UPower's own limit "
                  "can be switched on or off here.");
    }
    return ChargeLimitTexts::tr("The charge-limit helper or pkexec is not installed, so the limit can only be "
              "shown.");
}

QString chargeLimitReplyText(const ChargeLimitReply& reply, ChargeLimitRequest::Kind kind) {
    // Refused and failed replies use the reply's own detail, with a fallback wording when it is
    // empty; the two unavailable outcomes reuse the unavailable text.
    switch (reply.outcome) {
    case ChargeLimitOutcome::done:
        return kind == ChargeLimitRequest::Kind::fullOnce
                   ? ChargeLimitTexts::tr("Charging to 100% once, then back to the limit.")
                   : ChargeLimitTexts::tr("Set, and kept for the next start.");
    case ChargeLimitOutcome::refused:
        return ChargeLimitTexts::tr("Not set: %1").arg(reply.detail.isEmpty() ? ChargeLimitTexts::tr("the request was refused.")
                                                            : reply.detail);
    case ChargeLimitOutcome::failed:
        return ChargeLimitTexts::tr("Not set: %1").arg(reply.detail.isEmpty() ? ChargeLimitTexts::tr("the battery's driver refused it.")
                                                            : reply.detail);
    case ChargeLimitOutcome::notAuthorised:
        return ChargeLimitTexts::tr("Not set: permission was not given.");
    case ChargeLimitOutcome::notInstalled:
    case ChargeLimitOutcome::notThisMachine:
        return chargeLimitUnavailableText(reply.outcome);
    }
    // Reached only for an outcome value that none of the cases names.
    return {};
}

QString timeToLimitText(std::int64_t end, std::int64_t minutes) {
    // The minutes are multiplied by 60 before they go to durationText: 90 minutes become 5400.0.
    return ChargeLimitTexts::tr("%1% limit in %2 (estimated)")
        .arg(end)
        .arg(durationText(static_cast<double>(minutes) * 60.0));
}

QString heldAtLimitPill(const ChargeLimit& limit) {
    return ChargeLimitTexts::tr("Held at %1%").arg(limit.end);
}

// A start is filled in only where the driver offers one. Without a stored start it becomes the end
// minus 5, but at least 1: an end of 80 gives 75, and an end of 3 gives 1.
ChargeLimitChoice ChargeLimitChoice::from(const ChargeLimit& limit) {
    ChargeLimitChoice choice;
    choice.end = static_cast<int>(limit.end);
    if (limit.offersStart) {
        choice.start = limit.start ? static_cast<int>(*limit.start)
                                   : std::max(1, choice.end - kStartBelowEnd);
    }
    return choice;
}

ChargeLimitChoice ChargeLimitChoice::stepEnd(int direction) const {
    ChargeLimitChoice next = *this;
    // With a start, the end stays within 2..100 so that a start can sit below it; without one,
    // within 1..100. A start that would meet the end is pushed to end − 1: an end of 50 with a
    // start of 49, stepped by −1, gives 49 and 48.
    next.end = std::clamp(end + direction, start ? 2 : 1, 100);
    if (next.start && *next.start >= next.end) {
        next.start = next.end - 1;
    }
    return next;
}

ChargeLimitChoice ChargeLimitChoice::stepStart(int direction) const {
    ChargeLimitChoice next = *this;
    if (start) {
        // The start moves within 1..end − 1; a choice without a start is returned unchanged.
        next.start = std::clamp(*start + direction, 1, end - 1);
    }
    return next;
}

ChargeLimitChoice ChargeLimitChoice::preset(int presetEnd) const {
    ChargeLimitChoice next = *this;
    // The start, if any, is derived again from the preset: a preset of 80 gives 80 and 75.
    next.end = std::clamp(presetEnd, 2, 100);
    if (start) {
        next.start = next.end - kStartBelowEnd;
    }
    return next;
}

namespace {

QString upowerPresetText(const UPowerChargeThreshold& upower) {
    // UPower without an end value leaves the thresholds to the firmware.
    if (!upower.end) {
        return ChargeLimitTexts::tr("thresholds the firmware chooses");
    }
    return upower.start ? ChargeLimitTexts::tr("stops at %1%, resumes below %2%").arg(*upower.end).arg(*upower.start)
                        : ChargeLimitTexts::tr("stops at %1%").arg(*upower.end);
}

} // namespace

// Example with UPower at 80 and 75: a choice of 80/75 matches, 80/70 does not, and 80 without a
// start matches. UPower without an end never matches.
bool isUPowerPreset(const ChargeLimitChoice& choice, const UPowerChargeThreshold& upower) {
    // UPower leaves a threshold it has no value for as it is: a chosen start must be its own.
    return upower.end && choice.end == *upower.end && (!choice.start || choice.start == upower.start);
}

ChargeLimitRoute chargeLimitRoute(ChargeLimitRequest::Kind kind, const ChargeLimitChoice& choice,
                                  const std::optional<UPowerChargeThreshold>& upower,
                                  bool keptByHelper) {
    // Without UPower's limit, or when re-applying the kept limit, only the helper is used.
    if (!upower || kind == ChargeLimitRequest::Kind::applyKept) {
        return ChargeLimitRoute::helper;
    }
    // With UPower's limit on, the helper's route switches it off first.
    const auto helper = upower->enabled ? ChargeLimitRoute::upowerOffThenHelper
                                        : ChargeLimitRoute::helper;
    if (kind == ChargeLimitRequest::Kind::fullOnce) {
        // A full charge once switches UPower's limit off when UPower is the one limiting;
        // otherwise the helper lifts its own limit.
        return upower->enabled && !keptByHelper ? ChargeLimitRoute::upowerOff
                                                : ChargeLimitRoute::helper;
    }
    // A limit the helper keeps stays with the helper, even when the choice equals UPower's preset.
    if (keptByHelper) {
        return helper;
    }
    if (isUPowerPreset(choice, *upower)) {
        return ChargeLimitRoute::upowerOn;
    }
    // An end of 100 means no limit, which switching UPower off gives. Example: UPower on at 80/75,
    // nothing kept, a choice of 90 gives upowerOffThenHelper.
    return choice.end >= 100 ? ChargeLimitRoute::upowerOff : helper;
}

QString chargeLimitRouteText(ChargeLimitRoute route,
                             const std::optional<UPowerChargeThreshold>& upower) {
    switch (route) {
    case ChargeLimitRoute::upowerOn:
        // This case reads the threshold; chargeLimitRoute() returns upowerOn only when one is
        // present.
        return ChargeLimitTexts::tr("Set through UPower: this is its own limit (%1), which UPower keeps and writes "
                  "again when it starts.")
            .arg(upowerPresetText(*upower));
    case ChargeLimitRoute::upowerOff:
        return ChargeLimitTexts::tr("Set through UPower: its own limit is switched off.");
    case ChargeLimitRoute::upowerOffThenHelper:
        return ChargeLimitTexts::tr("Set through Corvane's helper, which needs administrator rights (polkit allows "
                  "the user at the computer without a password). UPower's own limit is switched "
                  "off first, so that it does not write its preset over this one.");
    case ChargeLimitRoute::helper:
        // Falls through to the helper text after the switch.
        break;
    }
    return ChargeLimitTexts::tr("Set through Corvane's helper, which needs administrator rights (polkit allows the "
              "user at the computer without a password).");
}

QString upowerKeptText(const UPowerChargeThreshold& upower) {
    // Used for the kept note while UPower's limit is on and the helper keeps nothing.
    return ChargeLimitTexts::tr("UPower's own limit (%1): UPower keeps it and writes it again when it starts.")
        .arg(upowerPresetText(upower));
}

QString upowerOnlyText(const UPowerChargeThreshold& upower) {
    // Covers a driver without threshold files, where UPower's switch is the whole control.
    if (!upower.enabled) {
        return ChargeLimitTexts::tr("No limit: UPower's own limit is off, so charging goes on to 100%.");
    }
    return upower.end ? ChargeLimitTexts::tr("Charging is limited by UPower: it %1.").arg(upowerPresetText(upower))
                      : ChargeLimitTexts::tr("Charging is limited by UPower: the firmware chooses the thresholds.");
}

QString upowerLiftedText(const UPowerChargeThreshold& upower) {
    // Shown while a lift for one full charge is remembered for this battery.
    return ChargeLimitTexts::tr("UPower's own limit (%1) is lifted for one full charge: Corvane switches it on "
              "again once the battery is full.")
        .arg(upowerPresetText(upower));
}

QString upowerLeftOffText() {
    // Added after a failed helper step on the off-then-helper route, since UPower's limit was
    // already switched off by then.
    return ChargeLimitTexts::tr("UPower's own limit is off now: switch it on again with its preset.");
}

QString upowerReplyText(const ChargeLimitReply& reply, ChargeLimitRoute route,
                        ChargeLimitRequest::Kind kind) {
    // A done full-once reply has its own text on any route; any other done reply reads as off
    // unless the route was upowerOn. Every outcome other than notAuthorised uses the reply's
    // detail or a fallback.
    switch (reply.outcome) {
    case ChargeLimitOutcome::done:
        if (kind == ChargeLimitRequest::Kind::fullOnce) {
            return ChargeLimitTexts::tr("Charging to 100% once, then UPower's limit is switched on again.");
        }
        return route == ChargeLimitRoute::upowerOn ? ChargeLimitTexts::tr("Set: UPower's own limit is on.")
                                                   : ChargeLimitTexts::tr("Set: UPower's own limit is off.");
    case ChargeLimitOutcome::notAuthorised:
        return ChargeLimitTexts::tr("Not set: UPower was not given permission to change its limit (polkit refused "
                  "it).");
    default:
        return ChargeLimitTexts::tr("Not set: %1").arg(reply.detail.isEmpty() ? ChargeLimitTexts::tr("UPower could not change its limit.")
                                                            : reply.detail);
    }
}

} // namespace corvane::view
