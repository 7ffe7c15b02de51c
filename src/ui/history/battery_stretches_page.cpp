/*
 * Turns the monitor's recorded stretches on battery into the text rows the history list draws, and
 * adds a separate row for the stretch still under way. Deletion can be undone: the deleted
 * stretch's id is held as pending and hidden from the rows and from exports, and it is only handed
 * to the recorder when the single-shot timer fires or another deletion starts. Rows are rebuilt on
 * the recorder's stretchesChanged and the current row on currentChanged. Both signal only when the
 * new value differs from the old one. Exports write either the shown stretches or the health log,
 * which is read fresh from its file.
 */
#include "ui/history/battery_stretches_page.h"

#include "monitor/battery_health_recorder.h"
#include "monitor/battery_stretch_recorder.h"
#include "monitor/power_monitor.h"
#include "sessions/beside_export.h"
#include "ui/components/view_rules.h"
#include "ui/history/history_rules.h"

#include <QFileInfo>
#include <algorithm>

namespace corvane {

namespace {

// A present value becomes its fixed-point text, then a space, then the unit: 12.345 with 1 decimal
// and "W" gives the view::fixed text of 12.345 followed by " W". An absent value gives the dash,
// so rows never show a zero that was not measured.
QString orDash(std::optional<double> value, int decimals, const char* unit) {
    return value ? view::fixed(*value, decimals) + QLatin1Char(' ') + QLatin1String(unit)
                 : QStringLiteral("—");
}

} // namespace

// The timer's timeout commits the pending deletion, so the undo window closes undoMilliseconds
// (6000 ms) after the last deletion started. The final two calls fill rows and current before any
// signal arrives, so QML sees values on first read.
BatteryStretchesPage::BatteryStretchesPage(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    m_undoTimer.setSingleShot(true);
    m_undoTimer.setInterval(undoMilliseconds);
    connect(&m_undoTimer, &QTimer::timeout, this, &BatteryStretchesPage::commitPendingDeletion);
    connect(&monitor.stretches(), &BatteryStretchRecorder::stretchesChanged, this,
            &BatteryStretchesPage::rebuild);
    connect(&monitor.stretches(), &BatteryStretchRecorder::currentChanged, this,
            &BatteryStretchesPage::refreshCurrent);
    rebuild();
    refreshCurrent();
}

// An open stretch gets a row only once isWorthKeeping accepts it. Until then m_current stays empty
// and hasCurrent is false. The row's date title is replaced by "Now, since …".
void BatteryStretchesPage::refreshCurrent() {
    const auto& open = m_monitor.stretches().current();
    std::optional<BatteryStretchRow> current;
    if (open && isWorthKeeping(*open)) {
        current = rowFor(*open);
        current->title = tr("Now, since %1").arg(view::sessionDateText(open->start));
    }
    // Comparing the whole optional row keeps currentChanged quiet when a recorder update changes
    // nothing the row shows.
    if (current != m_current) {
        m_current = current;
        Q_EMIT currentChanged();
    }
}

bool BatteryStretchesPage::canDelete() const { return m_monitor.stretches().canDelete(); }

BatteryStretchRow BatteryStretchesPage::rowFor(const BatteryStretch& s) {
    const auto runtime = s.fullBatteryRuntimeSeconds();
    BatteryStretchRow row;
    row.id = s.id.toString(QUuid::WithoutBraces);
    row.title = view::sessionDateText(s.start);
    row.span = view::durationText(s.end - s.start);
    row.percents = QStringLiteral("%1% → %2%").arg(s.startPercent).arg(s.endPercent);
    row.used = view::percentText(QStringLiteral("−%1").arg(s.percentUsed()));
    row.drawn = orDash(s.drawn(), 2, "Wh");
    row.average = orDash(s.averageWatts(), 1, "W");
    row.peak = orDash(s.peakWatts, 1, "W");
    row.runtime = runtime ? view::durationText(*runtime) : QStringLiteral("—");
    // Said when the draw was measured for less than the whole stretch.
    if (s.measuredSeconds < 0.9 * s.observedSeconds) {
        row.note = tr("Draw measured for %1 of %2 observed.")
                       .arg(view::durationText(s.measuredSeconds), view::durationText(s.observedSeconds));
    }
    return row;
}

// A null m_pendingId means nothing is hidden. Otherwise only the stretch with that id is left out,
// and the recorder's order is kept.
void BatteryStretchesPage::rebuild() {
    QList<BatteryStretchRow> rows;
    for (const BatteryStretch& s : m_monitor.stretches().stretches()) {
        if (m_pendingId.isNull() || s.id != m_pendingId) rows.append(rowFor(s));
    }
    if (rows != m_rows) {
        m_rows = rows;
        Q_EMIT rowsChanged();
    }
}

// Ignored when the recorder cannot delete, when the id is unknown, or when it is already pending.
// An earlier pending deletion is committed first, so at most one stretch is hidden at a time, and
// the timer restarts for the new one.
void BatteryStretchesPage::deleteStretch(const QString& id) {
    const QUuid uuid(id);
    const auto& stretches = m_monitor.stretches().stretches();
    const auto it = std::find_if(stretches.begin(), stretches.end(),
                                 [&uuid](const BatteryStretch& s) { return s.id == uuid; });
    if (!canDelete() || it == stretches.end() || uuid == m_pendingId) return;
    commitPendingDeletion();
    m_pendingId = uuid;
    m_pendingTitle = tr("On battery %1").arg(view::sessionDateText(it->start));
    m_undoTimer.start();
    rebuild();
    Q_EMIT pendingDeletionChanged();
}

void BatteryStretchesPage::undoDelete() {
    if (m_pendingId.isNull()) return;
    m_undoTimer.stop();
    m_pendingId = QUuid();
    m_pendingTitle.clear();
    rebuild();
    Q_EMIT pendingDeletionChanged();
}

// The pending id is cleared before the recorder deletes. The rebuild that stretchesChanged
// triggers therefore no longer skips an id that is about to vanish anyway.
void BatteryStretchesPage::commitPendingDeletion() {
    if (m_pendingId.isNull()) return;
    m_undoTimer.stop();
    const QUuid id = m_pendingId;
    m_pendingId = QUuid();
    m_pendingTitle.clear();
    m_monitor.stretches().deleteStretch(id); // rebuilds through stretchesChanged
    rebuild();
    Q_EMIT pendingDeletionChanged();
}

// The kind "health" exports the health log read from its file on disk, not the page's rows. A read
// error or a write error becomes a "nothing exported" outcome. Any other kind exports the
// stretches as listed, without the pending one.
ExportOutcome BatteryStretchesPage::exportTo(const QUrl& file, const QString& kind,
                                             const QString& format) {
    return exportToLocalFile(file, format, [&](const ExportTarget& target) -> ExportOutcome {
        const QString name = QFileInfo(target.path).fileName();
        if (kind == QLatin1String("health")) {
            auto read = readListFile(m_monitor.health().filePath(), healthLogCodec());
            if (const auto* error = std::get_if<QString>(&read))
                return ExportOutcome::nothingExported(*error);
            const auto& entries = std::get<std::vector<HealthEntry>>(read);
            if (const auto error =
                    writeExportDocument(target.path, healthExport(entries, target.format)))
                return ExportOutcome::nothingExported(*error);
            return {true, tr("Exported %1 health entries to %2.").arg(entries.size()).arg(name)};
        }
        std::vector<BatteryStretch> shown;
        for (const BatteryStretch& s : m_monitor.stretches().stretches()) {
            if (m_pendingId.isNull() || s.id != m_pendingId)
                shown.push_back(s);
        }
        if (const auto error =
                writeExportDocument(target.path, stretchesExport(shown, target.format)))
            return ExportOutcome::nothingExported(*error);
        return {true, tr("Exported %1 stretches on battery to %2.").arg(shown.size()).arg(name)};
    });
}

} // namespace corvane
