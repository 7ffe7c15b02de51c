#include "ui/settings/charge_limit_rules.h"

#include "ui/components/view_rules.h"

#include <QCoreApplication>
#include <algorithm>

namespace corvane::view {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ChargeLimit", text); }

constexpr int kStartBelowEnd = 5; // how far below a preset end charging resumes

} // namespace

QString chargeLimitText(const ChargeLimit& limit) {
    if (!limit.limits()) {
        return limit.start ? tr("No limit: charging goes on to 100 %, and resumes below %1 %.")
                                 .arg(*limit.start)
                           : tr("No limit: charging goes on to 100 %.");
    }
    return limit.start ? tr("Charging stops at %1 %, resumes below %2 %.")
                             .arg(limit.end)
                             .arg(*limit.start)
                       : tr("Charging stops at %1 %.").arg(limit.end);
}

QString heldAtLimitText(const ChargeLimit& limit) {
    return limit.start ? tr("Charging is held by the charge limit: it stopped at %1 % and "
                            "resumes below %2 %.")
                             .arg(limit.end)
                             .arg(*limit.start)
                       : tr("Charging is held by the charge limit of %1 %.").arg(limit.end);
}

QString noChargeLimitText(bool batteryPresent, const std::optional<QString>& battery,
                          const std::optional<QString>& driver) {
    if (!batteryPresent) {
        return tr("No limit offered: this computer has no battery of its own.");
    }
    if (!battery) {
        return tr("No limit shown: the battery's driver is not known here, so neither are its "
                  "charge thresholds.");
    }
    if (driver) {
        return tr("No limit offered: the driver of %1 (%2) has no charge thresholds, so there "
                  "is nothing to set.")
            .arg(*battery, *driver);
    }
    return tr("No limit offered: the driver of %1 has no charge thresholds, so there is "
              "nothing to set.")
        .arg(*battery);
}

QString keptChargeLimitText(const std::optional<KeptChargeLimit>& kept) {
    if (!kept) {
        return tr("Not kept by Corvane: a limit set elsewhere may be forgotten at the next "
                  "start.");
    }
    if (kept->untilFull) {
        return tr("Lifted for one full charge: back to %1 % once the battery is full.")
            .arg(kept->end);
    }
    return tr("Kept by Corvane: written again at every start and after every resume.");
}

QString chargeLimitUnavailableText(ChargeLimitOutcome why) {
    if (why == ChargeLimitOutcome::notThisMachine) {
        return tr("This window reads a copied tree or a recording, so the limit is only shown: "
                  "it is set on this computer's own battery.");
    }
    return tr("The charge-limit helper or pkexec is not installed, so the limit can only be "
              "shown.");
}

QString chargeLimitReplyText(const ChargeLimitReply& reply, ChargeLimitRequest::Kind kind) {
    switch (reply.outcome) {
    case ChargeLimitOutcome::done:
        return kind == ChargeLimitRequest::Kind::fullOnce
                   ? tr("Charging to 100 % once, then back to the limit.")
                   : tr("Set, and kept for the next start.");
    case ChargeLimitOutcome::refused:
        return tr("Not set: %1").arg(reply.detail.isEmpty() ? tr("the request was refused.")
                                                            : reply.detail);
    case ChargeLimitOutcome::failed:
        return tr("Not set: %1").arg(reply.detail.isEmpty() ? tr("the battery's driver refused it.")
                                                            : reply.detail);
    case ChargeLimitOutcome::notAuthorised:
        return tr("Not set: permission was not given.");
    case ChargeLimitOutcome::notInstalled:
    case ChargeLimitOutcome::notThisMachine:
        return chargeLimitUnavailableText(reply.outcome);
    }
    return {};
}

QString timeToLimitText(std::int64_t end, std::int64_t minutes) {
    return tr("%1 % limit in %2 (estimated)")
        .arg(end)
        .arg(durationText(static_cast<double>(minutes) * 60.0));
}

QString heldAtLimitPill(const ChargeLimit& limit) {
    return tr("Held at %1 %").arg(limit.end);
}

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
    next.end = std::clamp(end + direction, start ? 2 : 1, 100);
    if (next.start && *next.start >= next.end) {
        next.start = next.end - 1;
    }
    return next;
}

ChargeLimitChoice ChargeLimitChoice::stepStart(int direction) const {
    ChargeLimitChoice next = *this;
    if (start) {
        next.start = std::clamp(*start + direction, 1, end - 1);
    }
    return next;
}

ChargeLimitChoice ChargeLimitChoice::preset(int presetEnd) const {
    ChargeLimitChoice next = *this;
    next.end = std::clamp(presetEnd, 2, 100);
    if (start) {
        next.start = next.end - kStartBelowEnd;
    }
    return next;
}

} // namespace corvane::view
