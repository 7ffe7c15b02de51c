#pragma once

// The history pages' rules: what a recorded charge shows as figures, texts and chart
// ranges. The pages draw what these functions return.

#include "model/energy_accumulator.h"
#include "model/timestamp.h"
#include "sessions/charge_session.h"
#include "ui/charts/chart_rules.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::view {

// Seconds from the session's start to its end, or to `now` while it is open.
double sessionSpan(const ChargeSession& session, Timestamp now);

// The adapter's name; without one "Wireless charger" or "Unknown adapter" (translated).
QString sessionTitle(const ChargeSession& session);

// A moment as the abbreviated month, the day and the time in the locale's short form
// (with its AM/PM marker where the locale uses a 12-hour clock), in `zone`: "Mar 5, 3:41 PM".
QString sessionDateText(Timestamp moment, const QLocale& locale = QLocale(),
                        const QTimeZone& zone = QTimeZone::systemTimeZone());

// Stored over delivered energy as a percentage, capped at 100; nothing unless some energy
// was delivered (more than 0.001 Wh) and some stored.
std::optional<double> roundTripPercent(const EnergyTotals& totals);
// The mean of the sessions' own round trips (not the ratio of the sums), over the sessions
// that have one; nothing when none has.
std::optional<double> meanRoundTripPercent(const std::vector<ChargeSession>& sessions);

// The percentage points gained, never below 0, as "+N".
QString gainedText(std::int64_t startPercent, std::int64_t endPercent);

// "%.2f" of the delivered energy when more than 0.001 Wh was delivered, else "—".
QString deliveredText(double inputWattHours, int decimals = 2);

// The note that the totals cover only part of the session: present only when the
// integrated time is below 90 % of the span.
// With the background recorder on, a gap means the system slept or nothing was running.
std::optional<QString> measuredForNote(double integratedSeconds, double span,
                                       bool recordsInBackground = false);

// The values a history row's sparkline draws: the charger's input, or the power into the
// battery for a session that never measured its input (a flat line of zeros would claim
// a measurement).
std::vector<double> sparklineValues(const ChargeSession& session);

// The session power chart's watts: 0 … max(1.2 × the largest finite power, 5). Both the
// charger's and the battery's power count, so that a session without an input sensor
// keeps its battery line inside the chart.
chart::Domain sessionPowerDomain(const std::vector<ChargeSample>& samples);
// The climate chart's shared time axis: 0 … max(last offset, 1) seconds.
chart::Domain climateTimeDomain(const std::vector<ChargeSample>& samples);
// The cell temperature axis: the recorded range padded by max(20 % of it, 1 °C); nothing
// when no sample has a cell temperature.
std::optional<chart::Domain> cellTemperatureDomain(const std::vector<ChargeSample>& samples);

} // namespace corvane::view
