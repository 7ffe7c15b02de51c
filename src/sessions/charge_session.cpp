/*
 * Computes a charge session's derived figures, takes the newest open session out of a list, parses
 * session ids strictly, and hashes samples and sessions. Ids must be in the plain 36-character
 * form before QUuid sees them, and the QString overload funnels into the string_view one. Session
 * hashes fold in each sample's hash in order.
 */
#include "sessions/charge_session.h"

#include <algorithm>

namespace corvane {

double ChargeSession::throttledFraction(Timestamp now) const {
    const double span = end.value_or(now) - start;
    // Written as !(span > 0) so a NaN span also returns 0 instead of dividing. Open sessions
    // measure to `now`: 300 s throttled over 1200 s gives 0.25, capped at 1.
    if (!(span > 0.0)) {
        return 0.0;
    }
    return std::min(throttledSeconds / span, 1.0);
}

bool ChargeSession::measuredInput() const {
    // Any peak above 0 W, or more than 0.001 Wh of input energy, counts as measured.
    return peakInputWatts > 0.0 || totals.inputWattHours > 0.001;
}

Timestamp ChargeSession::lastEvidence() const {
    const double sampled = samples.empty() ? 0.0 : samples.back().offset;
    // The later of the last sample and integrated time: last sample at 600 s but integrated to 660
    // s gives start + 660; the 0 floor keeps it from going before start.
    return start + std::max({sampled, totals.integratedSeconds, 0.0});
}

std::optional<ChargeSession> takeNewestOpenSession(std::vector<ChargeSession>& sessions) {
    const auto newest = std::max_element(
        sessions.begin(), sessions.end(), [](const ChargeSession& a, const ChargeSession& b) {
            // Finished sessions rank below every open one.
            return std::make_pair(!a.end, a.start.seconds) < std::make_pair(!b.end, b.start.seconds);
        });
    if (newest == sessions.end() || newest->end) {
        return std::nullopt;
    }
    ChargeSession open = std::move(*newest);
    sessions.erase(newest);
    return open;
}

std::optional<QUuid> parseSessionId(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Positions 8, 13, 18 and 23 must be hyphens, every other position a hex digit, which
        // rules out braces and spaces QUuid::fromString would accept.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (hyphen ? c != '-' : !hex) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(QLatin1String(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<QUuid> parseSessionId(const QString& text) {
    // Checked on UTF-16 units before converting, so a longer string never reaches the Latin-1
    // copy.
    if (text.size() != 36) {
        return std::nullopt;
    }
    const QByteArray latin = text.toLatin1(); // anything beyond Latin-1 becomes '?', not hex
    return parseSessionId(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
}

} // namespace corvane

std::size_t std::hash<corvane::ChargeSample>::operator()(
    const corvane::ChargeSample& s) const noexcept {
    return corvane::hashAll(s.offset, s.inputWatts, s.batteryWatts, s.percent,
                            s.batteryTemperature, s.hottestTemperature, s.throttled);
}

std::size_t std::hash<corvane::ChargeSession>::operator()(
    const corvane::ChargeSession& s) const noexcept {
    std::size_t seed = corvane::hashAll(s.id.toString(), s.start, s.end, s.startPercent,
                                        s.endPercent, s.totals);
    // Samples are folded in one by one, so the same samples in another order give another hash.
    for (const auto& sample : s.samples) {
        corvane::hashCombine(seed, std::hash<corvane::ChargeSample>{}(sample));
    }
    corvane::hashCombine(seed, corvane::hashAll(s.peakInputWatts, s.peakBatteryWatts,
                                                s.peakBatteryTemperature, s.adapterName,
                                                s.adapterRatedWatts, s.isWireless,
                                                s.throttledSeconds));
    return seed;
}
