/*
 * The History tab's model. It builds the session rows and the summary from the monitor's saved
 * sessions, leaving out at most one session whose deletion is pending until the undo timer or the
 * next deletion commits it. It also keeps the in-progress charge's figures and chart, builds a
 * session's detail on request, and exports to CSV or JSON. rebuild runs on sessionsChanged, on
 * load, and when the recording flag changes, and each run bumps m_revision.
 */
#include "ui/history/history_page.h"

#include "monitor/power_monitor.h"
#include "sessions/session_export.h"
#include "ui/components/platform_texts.h"
#include "ui/components/view_rules.h"
#include "ui/history/history_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

namespace corvane {

namespace {

// This file's texts, translated in the context "SessionsView".
struct SessionsViewTexts {
    Q_DECLARE_TR_FUNCTIONS(SessionsView)
};

// No text becomes an empty QVariant instead of an empty string, so QML can tell "no note" from a
// blank one.
QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

QString roundTripText(const EnergyTotals& totals) {
    const auto percent = view::roundTripPercent(totals);
    return percent ? view::fixed(*percent, 0) : view::dash;
}

// The series and ranges the session charts draw, as numbers (not a number where a sample
// has no value). Without an input measurement the charger's series is left empty rather
// than drawn as zeros.
SessionChart chartData(const ChargeSession& session) {
    // offsets, battery, percent, cellTemperature and throttled each get one entry per sample, so a
    // chart index matches a sample index. input is filled only when the input was measured. The
    // temperature bounds stay at their defaults when cellTemperatureDomain finds nothing.
    SessionChart chart;
    const bool measured = session.measuredInput();
    for (const ChargeSample& s : session.samples) {
        chart.offsets.append(s.offset);
        if (measured) chart.input.append(s.inputWatts);
        chart.battery.append(s.batteryWatts);
        chart.percent.append(static_cast<double>(s.percent));
        chart.cellTemperature.append(
            s.batteryTemperature.value_or(std::numeric_limits<double>::quiet_NaN()));
        chart.throttled.append(s.throttled ? 1.0 : 0.0);
    }
    chart.powerUpper = view::sessionPowerDomain(session.samples).hi;
    chart.timeUpper = view::climateTimeDomain(session.samples).hi;
    if (const auto temperature = view::cellTemperatureDomain(session.samples)) {
        chart.temperatureLower = temperature->lo;
        chart.temperatureUpper = temperature->hi;
    }
    return chart;
}

// add drops rows whose value is absent. A label takes the platform's wording when
// platform_text::adapt changes it, and the translated text otherwise.
QList<SessionDetailRow> detailRows(const ChargeSession& session) {
    QList<SessionDetailRow> rows;
    const auto add = [&rows](const char* label, const std::optional<QString>& value) {
        if (!value) return;
        const QString source = QString::fromUtf8(label);
        const QString adapted = platform_text::adapt(source);
        rows.append(SessionDetailRow{adapted != source ? adapted : SessionsViewTexts::tr(label), *value});
    };
    const bool measured = session.measuredInput();
    const auto watts = [](double w) { return view::fixed(w, 2) + QStringLiteral(" W"); };
    add(QT_TRANSLATE_NOOP("SessionsView", "Started"), view::sessionDateText(session.start));
    add(QT_TRANSLATE_NOOP("SessionsView", "Ended"),
        session.end ? std::optional(view::sessionDateText(*session.end)) : std::nullopt);
    add(QT_TRANSLATE_NOOP("SessionsView", "Adapter"), session.adapterName);
    add(QT_TRANSLATE_NOOP("SessionsView", "Rated"),
        session.adapterRatedWatts
            ? std::optional(view::fixed(*session.adapterRatedWatts, 0) + QStringLiteral(" W"))
            : std::nullopt);
    add(QT_TRANSLATE_NOOP("SessionsView", "Peak from charger"),
        measured ? watts(session.peakInputWatts) : view::dash);
    add(QT_TRANSLATE_NOOP("SessionsView", "Peak into cell"), watts(session.peakBatteryWatts));
    add(QT_TRANSLATE_NOOP("SessionsView", "Peak cell temp"),
        session.peakBatteryTemperature
            ? std::optional(view::fixed(*session.peakBatteryTemperature, 1) +
                            QStringLiteral(" °C"))
            : std::nullopt);
    std::optional<QString> average;
    // Average in is the input energy over the integrated time: 30 Wh over 3600 s gives 30 × 3600 /
    // 3600 = 30.00 W. With no integrated time the row is omitted; without a measured input it
    // shows the dash.
    if (session.totals.integratedSeconds > 0) {
        average = measured ? watts(session.totals.inputWattHours * 3600.0 /
                                   session.totals.integratedSeconds)
                           : view::dash;
    }
    add(QT_TRANSLATE_NOOP("SessionsView", "Average in"), average);
    add(QT_TRANSLATE_NOOP("SessionsView", "Throttled"), view::durationText(session.throttledSeconds));
    add(QT_TRANSLATE_NOOP("SessionsView", "Charge limit"),
        session.heldAtLimit
            ? std::optional(SessionsViewTexts::tr("Held at %1%").arg(*session.heldAtLimit))
            : std::nullopt);
    add(QT_TRANSLATE_NOOP("SessionsView", "Samples"),
        QString::number(static_cast<qulonglong>(session.samples.size())));
    add(QT_TRANSLATE_NOOP("SessionsView", "Transport"),
        session.isWireless ? SessionsViewTexts::tr("Wireless")
                           : platform_text::text(QStringLiteral("history.transport.wired")));
    return rows;
}

} // namespace

// deletableChanged follows rowsChanged and store status changes, since both the deletion rights
// and the list shown depend on them. A load change re-announces loaded and rebuilds, so the empty
// note does not show before the history is read.
HistoryPage::HistoryPage(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    m_undoTimer.setSingleShot(true);
    m_undoTimer.setInterval(undoMilliseconds);
    connect(&m_undoTimer, &QTimer::timeout, this, &HistoryPage::commitPendingDeletion);
    connect(&monitor, &PowerMonitor::sessionsChanged, this, &HistoryPage::rebuild);
    connect(this, &HistoryPage::rowsChanged, this, &HistoryPage::deletableChanged);
    connect(&monitor, &PowerMonitor::storeStatusChanged, this, &HistoryPage::deletableChanged);
    connect(&monitor, &PowerMonitor::isLoadedChanged, this, [this] {
        Q_EMIT loadedChanged();
        rebuild();
    });
    m_inProgressGate.noteOn(&monitor, &PowerMonitor::currentSessionChanged,
                            &PowerMonitor::sessionTotalsChanged, &PowerMonitor::tickChanged);
    // Exporting also takes the charge in progress.
    connect(&monitor, &PowerMonitor::currentSessionChanged, this, &HistoryPage::exportableChanged);
    rebuild();
    refreshInProgress();
}

HistoryPage::~HistoryPage() = default;

bool HistoryPage::loaded() const { return m_monitor.isLoaded(); }

bool HistoryPage::showsEmptyNote() const { return loaded() && m_rows.isEmpty(); }

// A history viewed from the process that records it sends deletions there; one opened
// read-only on request deletes nothing.
bool HistoryPage::canDelete() const {
    // False only when the store is read-only and this process is not a viewer of the recording
    // one.
    return !m_monitor.storeStatus().readOnly || m_monitor.isViewer();
}

// Counts every saved session, the pending one included, so "delete all" stays offered while only a
// hidden session is left.
bool HistoryPage::canDeleteAll() const { return canDelete() && !m_monitor.sessions().empty(); }

// A charge in progress alone is enough to export, matching exportTo with no id.
bool HistoryPage::canExport() const {
    return !m_rows.isEmpty() || m_monitor.currentSession().has_value();
}

// Same order as the monitor's list, minus the pending session.
std::vector<ChargeSession> HistoryPage::shownSessions() const {
    std::vector<ChargeSession> shown;
    shown.reserve(m_monitor.sessions().size());
    for (const ChargeSession& session : m_monitor.sessions()) {
        if (m_pendingId.isNull() || session.id != m_pendingId) shown.push_back(session);
    }
    return shown;
}

ChargeSessionRow HistoryPage::rowFor(const ChargeSession& session) const {
    const Timestamp now = m_monitor.clock().now();
    const bool delivered = session.totals.inputWattHours > 0.001;
    const double energy = delivered ? session.totals.inputWattHours : session.totals.batteryWattHours;
    const std::vector<double> points = chart::sparklinePoints(view::sparklineValues(session));
    const auto roundTrip = view::roundTripPercent(session.totals);
    const double hot = session.throttledFraction(now);
    ChargeSessionRow row;
    row.id = session.id.toString(QUuid::WithoutBraces);
    row.title = view::sessionTitle(session);
    row.subtitle = view::sessionDateText(session.start) + QStringLiteral(" · ") +
                   view::durationText(view::sessionSpan(session, now));
    row.energy = view::fixed(energy, 2) + QStringLiteral(" Wh");
    row.energyTint = delivered ? Palette::Tint::Charger : Palette::Tint::Cell;
    row.percents = QStringLiteral("%1% → %2%").arg(session.startPercent).arg(session.endPercent);
    row.sparkline = QList<qreal>(points.begin(), points.end());
    row.sparklineTop = chart::sparklineTop(points);
    row.sparklineTint = session.measuredInput() ? Palette::Tint::Charger : Palette::Tint::Cell;
    if (roundTrip) {
        const QString percent = view::percentText(view::fixed(*roundTrip, 0));
        row.roundTripPill = percent;
        row.roundTripHint =
            SessionsViewTexts::tr("%1 of what the charger gave was stored in the battery").arg(percent);
    }
    if (hot > 0.05) {
        const QString percent = view::percentText(view::fixed(hot * 100.0, 0));
        row.hotPill = SessionsViewTexts::tr("%1 hot").arg(percent);
        row.hotHint = SessionsViewTexts::tr("Slowed by heat for %1 of the charge").arg(percent);
    }
    if (session.isWireless) row.wirelessPill = wirelessText();
    return row;
}

// Unlike the stretches page, rowsChanged and exportableChanged are emitted on every rebuild even
// when nothing changed. The summary holds the row count, delivered and stored Wh to one decimal,
// and the mean round trip or the dash.
void HistoryPage::rebuild() {
    const std::vector<ChargeSession> shown = shownSessions();
    QList<ChargeSessionRow> rows;
    double delivered = 0.0;
    double stored = 0.0;
    for (const ChargeSession& session : shown) {
        rows.append(rowFor(session));
        delivered += session.totals.inputWattHours;
        stored += session.totals.batteryWattHours;
    }
    const auto roundTrip = view::meanRoundTripPercent(shown);
    m_rows = rows;
    m_summary = {QString::number(rows.size()), view::fixed(delivered, 1), view::fixed(stored, 1),
                 roundTrip ? view::fixed(*roundTrip, 0) : view::dash};
    ++m_revision;
    Q_EMIT rowsChanged();
    Q_EMIT exportableChanged();
}

// With no charge under way, the in-progress state is cleared and signalled once, and later calls
// return early.
void HistoryPage::refreshInProgress() {
    const auto& current = m_monitor.currentSession();
    if (!current) {
        if (!m_inProgress) return;
        m_inProgress.reset();
        m_inProgressChart.reset();
        m_inProgressSamples = 0;
        Q_EMIT inProgressChanged();
        Q_EMIT inProgressChartChanged();
        return;
    }
    // The chart is redrawn only when a sample is written (every few seconds), not per tick.
    // Without a sample there is no chart at all, not an empty one.
    const std::size_t count = current->samples.size();
    // The chart is rebuilt when the sample count moved, or when samples exist but no chart was
    // made yet. inProgressChanged is emitted on every call while charging, because the span and
    // totals move each tick.
    if (count != m_inProgressSamples || (count > 0 && !m_inProgressChart)) {
        m_inProgressSamples = count;
        m_inProgressChart = count > 0 ? std::optional(chartData(*current)) : std::nullopt;
        Q_EMIT inProgressChartChanged();
    }
    const EnergyTotals& totals = m_monitor.sessionTotals();
    m_inProgress = ChargeInProgress{
        view::durationText(view::sessionSpan(*current, m_monitor.clock().now())),
        view::deliveredText(totals.inputWattHours),
        view::fixed(totals.batteryWattHours, 2),
        view::gainedText(current->startPercent, current->endPercent),
    };
    Q_EMIT inProgressChanged();
}

// Gives an empty QVariant when no charge is in progress, so the dialog adds no warning.
QVariant HistoryPage::deleteAllMessage() const {
    if (!m_monitor.currentSession()) return {};
    return SessionsViewTexts::tr("The charge in progress is deleted too, with what it has recorded so far.");
}

QString HistoryPage::emptyNote() const {
    return platform_text::textWhileRecording(QStringLiteral("history.empty.note"),
                                             m_recordsInBackground);
}

// Emits and rebuilds only on a real change.
void HistoryPage::setRecordsInBackground(bool records) {
    if (records == m_recordsInBackground) return;
    m_recordsInBackground = records;
    Q_EMIT recordingChanged();
    rebuild(); // a detail page reads its note again
}

QString HistoryPage::wirelessText() {
    return platform_text::text(QStringLiteral("history.wireless"));
}

// A missing id, or the id of the pending session, gives a default SessionDetail. Lost energy is
// clamped at zero: 10 Wh in and 10.4 Wh stored shows 0.00. Without a measured input it is the
// dash.
SessionDetail HistoryPage::detail(const QString& id) const {
    const QUuid uuid(id);
    const auto& sessions = m_monitor.sessions();
    const auto it = std::find_if(sessions.begin(), sessions.end(),
                                 [&uuid](const ChargeSession& s) { return s.id == uuid; });
    if (it == sessions.end() || uuid == m_pendingId) return {};
    const ChargeSession& session = *it;
    const Timestamp now = m_monitor.clock().now();
    const double span = view::sessionSpan(session, now);
    const EnergyTotals& totals = session.totals;
    const bool measured = session.measuredInput();
    SessionDetail detail;
    detail.exists = true;
    detail.id = id;
    detail.title = view::sessionTitle(session);
    detail.span = view::durationText(span);
    detail.delivered = view::deliveredText(totals.inputWattHours);
    detail.stored = view::fixed(totals.batteryWattHours, 2);
    detail.lost = measured
                      ? view::fixed(std::max(totals.inputWattHours - totals.batteryWattHours, 0.0), 2)
                      : view::dash;
    detail.intoCell = view::fixed(totals.batteryMilliAmpHours, 0);
    detail.roundTrip = roundTripText(totals);
    detail.gained = view::gainedText(session.startPercent, session.endPercent);
    detail.note = optionalText(view::measuredForNote(totals.integratedSeconds, span,
                                                     m_recordsInBackground));
    detail.peak = SessionsViewTexts::tr("peak %1").arg(
        measured ? view::fixed(session.peakInputWatts, 1) + QStringLiteral(" W") : view::dash);
    detail.measuredInput = measured;
    detail.hasSamples = !session.samples.empty();
    detail.showsThrottled = session.throttledFraction(now) > 0.0;
    detail.details = detailRows(session);
    if (detail.hasSamples) detail.chart = chartData(session);
    return detail;
}

// Works like the stretches page: unknown or already pending ids are ignored, and any earlier
// pending deletion is committed first, so only one session is hidden at a time.
void HistoryPage::deleteSession(const QString& id) {
    if (!canDelete()) return;
    const QUuid uuid(id);
    const auto& sessions = m_monitor.sessions();
    const auto it = std::find_if(sessions.begin(), sessions.end(),
                                 [&uuid](const ChargeSession& s) { return s.id == uuid; });
    if (it == sessions.end() || uuid == m_pendingId) return;
    commitPendingDeletion();
    m_pendingId = uuid;
    m_pendingTitle = view::sessionTitle(*it);
    m_undoTimer.start();
    rebuild();
    Q_EMIT pendingDeletionChanged();
}

// Stops the timer and clears the pending state, returning the old id, which is null when none was
// pending. It emits nothing; each caller signals.
QUuid HistoryPage::takePendingDeletion() {
    m_undoTimer.stop();
    const QUuid id = m_pendingId;
    m_pendingId = QUuid();
    m_pendingTitle.clear();
    return id;
}

void HistoryPage::undoDelete() {
    if (m_pendingId.isNull()) return;
    takePendingDeletion();
    rebuild();
    Q_EMIT pendingDeletionChanged();
}

// pendingDeletionChanged is emitted after the monitor deletes, so the undo banner closes once the
// session is gone.
void HistoryPage::commitPendingDeletion() {
    if (m_pendingId.isNull()) return;
    m_monitor.deleteSession(takePendingDeletion()); // rebuilds through sessionsChanged
    Q_EMIT pendingDeletionChanged();
}

// The pending session is not committed on its own; deleteAllSessions removes it with the rest.
// pendingDeletionChanged fires only if one was pending.
void HistoryPage::deleteAll() {
    if (!canDelete()) return;
    const bool hadPending = !takePendingDeletion().isNull();
    m_monitor.deleteAllSessions();
    rebuild();
    if (hadPending) Q_EMIT pendingDeletionChanged();
}

// An empty or unmatched id suggests "corvane-sessions.csv". A matching session adds its local
// start time as year-month-day-hour-minute. If the Documents folder is unknown or is not a
// directory, the home folder is used.
QUrl HistoryPage::suggestedExportFile(const QString& id) const {
    QString name = QStringLiteral("corvane-sessions");
    const QUuid uuid(id);
    for (const ChargeSession& s : m_monitor.sessions()) {
        if (!id.isEmpty() && s.id == uuid) {
            name = QStringLiteral("corvane-session-") +
                   s.start.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"));
        }
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(name + QStringLiteral(".csv")));
}

// With no id, the charge in progress comes first, then the shown sessions. With an id, only a
// shown session matches, so a pending one reports that it is no longer stored. Exactly one session
// takes the singular message.
ExportOutcome HistoryPage::exportTo(const QUrl& file, const QString& id, const QString& format) {
    return exportToLocalFile(file, format, [&](const ExportTarget& target) -> ExportOutcome {
        std::vector<ChargeSession> sessions;
        if (id.isEmpty()) {
            if (const auto& current = m_monitor.currentSession())
                sessions.push_back(*current);
            const auto shown = shownSessions();
            sessions.insert(sessions.end(), shown.begin(), shown.end());
        } else {
            for (const ChargeSession& s : shownSessions()) {
                if (s.id == QUuid(id))
                    sessions.push_back(s);
            }
            if (sessions.empty())
                return {false, SessionsViewTexts::tr("This session is no longer stored.")};
        }
        if (const auto error = writeExport(target.path, sessions, target.format))
            return ExportOutcome::nothingExported(*error);
        const QString name = QFileInfo(target.path).fileName();
        return {true, sessions.size() == 1
                          ? SessionsViewTexts::tr("Exported 1 session to %1.").arg(name)
                          : SessionsViewTexts::tr("Exported %1 sessions to %2.")
                                .arg(sessions.size())
                                .arg(name)};
    });
}

} // namespace corvane
