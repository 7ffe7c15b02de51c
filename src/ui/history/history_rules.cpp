/*
 * Turns recorded charge sessions into the texts and chart ranges the history pages draw. Titles
 * and date lines come from the session and the locale, energy figures and round trips from its
 * totals, and chart domains from its samples, handed on to the chart rules. Anything of 0.001 Wh
 * or less counts as nothing delivered. The functions keep no state, and dayMonthPattern serves
 * only sessionDateText.
 */
#include "ui/history/history_rules.h"

#include "ui/components/platform_texts.h"
#include "ui/components/view_rules.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace corvane::view {

namespace {

constexpr double kDeliveredThreshold = 0.001; // Wh below which nothing counts as delivered

// This file's texts, translated in the context "SessionsView".
struct SessionsViewTexts {
    Q_DECLARE_TR_FUNCTIONS(SessionsView)
};

} // namespace

double sessionSpan(const ChargeSession& session, Timestamp now) {
    return session.end.value_or(now) - session.start;
}

QString sessionTitle(const ChargeSession& session) {
    if (session.adapterName) return *session.adapterName;
    return session.isWireless ? SessionsViewTexts::tr("Wireless charger") : SessionsViewTexts::tr("Unknown adapter");
}

namespace {

QString dayMonthPattern(const QLocale& locale) {
    // The locale's long date ("dddd, d. MMMM yyyy", "dddd, MMMM d, yyyy", …) cut down to
    // its day and month and what stands between them, with a dot that belongs to the day
    // ("d." in German or Finnish), and the month's short name.
    const QString format = locale.dateFormat(QLocale::LongFormat);
    struct Token {
        QString text;
        bool field;
    };
    std::vector<Token> tokens;
    // Splits the format into runs: a quoted literal up to its closing quote (or to the end when
    // unclosed), a run of one repeated letter, or a run of other characters up to the next letter
    // or quote. "dddd, d. MMMM yyyy" gives dddd | ", " | d | ". " | MMMM | " " | yyyy, and only
    // the letter runs are fields.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'')) {
            end = format.indexOf(QLatin1Char('\''), i + 1);
            end = end < 0 ? format.size() : end + 1;
        } else if (c.isLetter()) {
            while (end < format.size() && format.at(end) == c) ++end;
        } else {
            while (end < format.size() && !format.at(end).isLetter() &&
                   format.at(end) != QLatin1Char('\''))
                ++end;
        }
        tokens.push_back({format.mid(i, end - i), c.isLetter()});
        i = end;
    }
    std::optional<std::size_t> day;
    std::optional<std::size_t> month;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString& t = tokens[i].text;
        // Only "d" or "dd" count as the day, so the weekday runs "ddd" and "dddd" are skipped. The
        // last match wins. In the example the day is token 2 and the month token 4.
        if (tokens[i].field && t.startsWith(QLatin1Char('d')) && t.size() <= 2) day = i;
        if (tokens[i].field && t.startsWith(QLatin1Char('M'))) month = i;
    }
    // Without both a day and a month field, whether the short date starts with the day picks the
    // order.
    if (!day || !month) {
        const bool dayFirst = locale.dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('d'));
        return dayFirst ? QStringLiteral("d MMM") : QStringLiteral("MMM d");
    }
    const std::size_t first = std::min(*day, *month);
    const std::size_t last = std::max(*day, *month);
    QString pattern;
    // Copies every token from the first field to the last, shortening MMMM to MMM. The example
    // gives "d. MMM", and "MMMM d, yyyy" gives "MMM d".
    for (std::size_t i = first; i <= last; ++i) {
        const QString& t = tokens[i].text;
        pattern += tokens[i].field && t == QLatin1String("MMMM") ? QStringLiteral("MMM") : t;
    }
    // The dot is added only when the day is the last field copied and the next separator starts
    // with one, so "MMMM d. yyyy" gives "MMM d.".
    if (last == *day && last + 1 < tokens.size() && !tokens[last + 1].field &&
        tokens[last + 1].text.startsWith(QLatin1Char('.')))
        pattern += QLatin1Char('.');
    return pattern;
}

} // namespace

QString sessionDateText(Timestamp moment, const QLocale& locale, const QTimeZone& zone) {
    const QDateTime local = moment.toDateTime().toTimeZone(zone);
    const QString day = locale.toString(local.date(), dayMonthPattern(locale));
    // Hours and minutes only, on the locale's clock (some short formats carry seconds).
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'),
                                                                            Qt::CaseInsensitive);
    const QString time = locale.toString(local.time(), twelveHour ? QStringLiteral("h:mm AP")
                                                                  : QStringLiteral("HH:mm"));
    return day + QStringLiteral(", ") + time;
}

std::optional<double> roundTripPercent(const EnergyTotals& totals) {
    // The conditions are negated so that NaN totals also give nothing. The cap keeps 12 Wh stored
    // of 10 Wh delivered at 100.
    if (!(totals.inputWattHours > kDeliveredThreshold) || !(totals.batteryWattHours > 0.0))
        return std::nullopt;
    return std::min(totals.batteryWattHours / totals.inputWattHours, 1.0) * 100.0;
}

// Sessions at 80 and 90 plus one without a round trip give 85, because the third is left out of
// both the sum and the count.
std::optional<double> meanRoundTripPercent(const std::vector<ChargeSession>& sessions) {
    double sum = 0.0;
    int counted = 0;
    for (const ChargeSession& session : sessions) {
        if (const auto percent = roundTripPercent(session.totals)) {
            sum += *percent;
            ++counted;
        }
    }
    if (counted == 0) return std::nullopt;
    return sum / counted;
}

QString gainedText(std::int64_t startPercent, std::int64_t endPercent) {
    // A drop from 60 to 45 shows as "+0".
    return QStringLiteral("+") + QString::number(std::max<std::int64_t>(endPercent - startPercent, 0));
}

QString deliveredText(double inputWattHours, int decimals) {
    return inputWattHours > kDeliveredThreshold ? fixed(inputWattHours, decimals) : dash;
}

std::optional<QString> measuredForNote(double integratedSeconds, double span,
                                       bool recordsInBackground) {
    // Negated, so a NaN span or time gives no note. For example, 3000 s measured over a 3600 s
    // span is below 3240 s, so the note shows.
    if (!(integratedSeconds < 0.9 * span)) return std::nullopt;
    return platform_text::textWhileRecording(QStringLiteral("history.measuredFor"),
                                             recordsInBackground)
        .arg(durationText(integratedSeconds), durationText(span));
}

std::vector<double> sparklineValues(const ChargeSession& session) {
    // The choice is made once per session, so every point of a sparkline comes from the same
    // series.
    const bool input = session.measuredInput();
    std::vector<double> values;
    values.reserve(session.samples.size());
    for (const ChargeSample& sample : session.samples)
        values.push_back(input ? sample.inputWatts : sample.batteryWatts);
    return values;
}

chart::Domain sessionPowerDomain(const std::vector<ChargeSample>& samples) {
    std::vector<double> watts;
    // Both series go into one list, so the domain's top covers whichever is larger.
    watts.reserve(samples.size() * 2);
    for (const ChargeSample& sample : samples) {
        watts.push_back(sample.inputWatts);
        watts.push_back(sample.batteryWatts);
    }
    return chart::zeroBasedDomain(watts, chart::sessionPowerHeadroom);
}

chart::Domain climateTimeDomain(const std::vector<ChargeSample>& samples) {
    std::vector<double> offsets;
    offsets.reserve(samples.size());
    for (const ChargeSample& sample : samples) offsets.push_back(sample.offset);
    return chart::elapsedDomain(offsets);
}

std::optional<chart::Domain> cellTemperatureDomain(const std::vector<ChargeSample>& samples) {
    std::vector<double> celsius;
    // Samples without a cell temperature add nothing to the range.
    for (const ChargeSample& sample : samples) {
        if (sample.batteryTemperature) celsius.push_back(*sample.batteryTemperature);
    }
    if (celsius.empty()) return std::nullopt;
    return chart::cellTemperatureDomain(celsius);
}

} // namespace corvane::view
