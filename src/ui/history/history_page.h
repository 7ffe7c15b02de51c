#pragma once

#include "ui/components/palette.h"
#include "ui/history/history_export.h"
#include "ui/history/session_detail.h"
#include "ui/components/view_gate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cstddef>
#include <optional>
#include <vector>

namespace corvane {

class PowerMonitor;
struct ChargeSession;

// One finished charge in the history list: its title and date line, the energy it delivered
// (or stored, without an input measurement), its percents, its sparkline and its pills. A
// pill's text is empty where the row shows no such pill.
struct ChargeSessionRow {
    Q_GADGET
    QML_VALUE_TYPE(chargeSessionRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString energy MEMBER energy)
    Q_PROPERTY(corvane::Palette::Tint energyTint MEMBER energyTint)
    Q_PROPERTY(QString percents MEMBER percents)
    Q_PROPERTY(QList<qreal> sparkline MEMBER sparkline)
    Q_PROPERTY(double sparklineTop MEMBER sparklineTop)
    Q_PROPERTY(corvane::Palette::Tint sparklineTint MEMBER sparklineTint)
    Q_PROPERTY(QString roundTripPill MEMBER roundTripPill)
    Q_PROPERTY(QString roundTripHint MEMBER roundTripHint)
    Q_PROPERTY(QString hotPill MEMBER hotPill)
    Q_PROPERTY(QString hotHint MEMBER hotHint)
    Q_PROPERTY(QString wirelessPill MEMBER wirelessPill)

public:
    QString id;
    QString title;
    QString subtitle;
    QString energy;
    Palette::Tint energyTint = Palette::Tint::Charger;
    QString percents;
    QList<qreal> sparkline;
    double sparklineTop = 0.0;
    Palette::Tint sparklineTint = Palette::Tint::Charger;
    QString roundTripPill;
    QString roundTripHint;
    QString hotPill;
    QString hotHint;
    QString wirelessPill;

    friend bool operator==(const ChargeSessionRow&, const ChargeSessionRow&) = default;
};

// The totals over the finished sessions shown: how many, the energy delivered and stored
// (Wh) and the share of it stored ("—" without a measured input).
struct HistorySummary {
    Q_GADGET
    QML_VALUE_TYPE(historySummary)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString delivered MEMBER delivered)
    Q_PROPERTY(QString stored MEMBER stored)
    Q_PROPERTY(QString roundTrip MEMBER roundTrip)

public:
    QString count;
    QString delivered;
    QString stored;
    QString roundTrip;

    friend bool operator==(const HistorySummary&, const HistorySummary&) = default;
};

// The charge in progress as its panel shows it: how long so far, the energy delivered and
// stored (Wh) and the percent gained.
struct ChargeInProgress {
    Q_GADGET
    QML_VALUE_TYPE(chargeInProgress)
    Q_PROPERTY(QString span MEMBER span)
    Q_PROPERTY(QString delivered MEMBER delivered)
    Q_PROPERTY(QString stored MEMBER stored)
    Q_PROPERTY(QString gained MEMBER gained)

public:
    QString span;
    QString delivered;
    QString stored;
    QString gained;

    friend bool operator==(const ChargeInProgress&, const ChargeInProgress&) = default;
};

// What the history pages show, computed from the monitor: the rows of the finished
// sessions, their summary, the charge in progress and one session's detail, every figure
// as the text the page draws ("—" where there is no value). It also holds the one piece of
// state the pages have: a session deleted from its detail page stays in the file for a few
// seconds, hidden, so that the deletion can be undone.
class HistoryPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history model belongs to the monitor model.")

    // Whether the stored sessions have been read; before that nothing is said to be empty.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    // One row per finished session shown, newest first.
    Q_PROPERTY(QList<corvane::ChargeSessionRow> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(corvane::HistorySummary summary READ summary NOTIFY rowsChanged)
    Q_PROPERTY(bool showsEmptyNote READ showsEmptyNote NOTIFY rowsChanged)
    // Deleting needs the history to be ours to write, or the recording process to take the
    // deletion: not when it was opened read-only.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY deletableChanged)
    Q_PROPERTY(bool canDeleteAll READ canDeleteAll NOTIFY deletableChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY exportableChanged)
    // Bumped whenever a session changes, so that a detail page reads its session again.
    Q_PROPERTY(int revision READ revision NOTIFY rowsChanged)
    // The charge in progress, while there is one; an empty one otherwise.
    Q_PROPERTY(bool hasInProgress READ hasInProgress NOTIFY inProgressChanged)
    Q_PROPERTY(corvane::ChargeInProgress inProgress READ inProgress NOTIFY inProgressChanged)
    // The power chart of the charge in progress, once it has samples (hasInProgressChart).
    Q_PROPERTY(corvane::SessionChart inProgressChart READ inProgressChart NOTIFY inProgressChartChanged)
    Q_PROPERTY(bool hasInProgressChart READ hasInProgressChart NOTIFY inProgressChartChanged)
    // What the delete-all confirmation adds under its title: that the charge in progress
    // goes too, when there is one; undefined otherwise.
    Q_PROPERTY(QVariant deleteAllMessage READ deleteAllMessage NOTIFY inProgressChanged)
    // The title of the session whose deletion can still be undone; empty when none.
    Q_PROPERTY(QString pendingDeletion READ pendingDeletion NOTIFY pendingDeletionChanged)
    // Says how to get a whole charge recorded: keep Corvane running, or that the
    // background recorder does it.
    Q_PROPERTY(QString emptyNote READ emptyNote NOTIFY recordingChanged)
    Q_PROPERTY(QString wirelessText READ wirelessText CONSTANT)

public:
    explicit HistoryPage(PowerMonitor& monitor, QObject* parent = nullptr);
    ~HistoryPage() override;

    // How long a deleted session can be brought back.
    static constexpr int undoMilliseconds = 6000;

    bool loaded() const;
    QList<ChargeSessionRow> rows() const { return m_rows; }
    HistorySummary summary() const { return m_summary; }
    bool showsEmptyNote() const;
    bool canDelete() const;
    bool canDeleteAll() const;
    bool canExport() const;
    int revision() const { return m_revision; }
    bool hasInProgress() const { return m_inProgress.has_value(); }
    ChargeInProgress inProgress() const { return m_inProgress.value_or(ChargeInProgress{}); }
    SessionChart inProgressChart() const { return m_inProgressChart.value_or(SessionChart{}); }
    bool hasInProgressChart() const { return m_inProgressChart.has_value(); }
    QVariant deleteAllMessage() const;
    QString pendingDeletion() const { return m_pendingTitle; }
    QString emptyNote() const;
    static QString wirelessText();

    // Everything the detail page of session `id` shows; "exists" is false once the session
    // is gone (or hidden by a deletion that can be undone).
    Q_INVOKABLE corvane::SessionDetail detail(const QString& id) const;

    // Hides the session now and drops it from the file when the undo time is over, when
    // another session is deleted, or at commitPendingDeletion().
    Q_INVOKABLE void deleteSession(const QString& id);
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void commitPendingDeletion();
    // Every session, the one in progress included, and the file.
    Q_INVOKABLE void deleteAll();

    // Writes the sessions shown (the charge in progress and the finished ones), or only
    // session `id` when given, to the local file `file`. The format is the file's
    // extension (.csv or .json); without one, `format` ("csv" or "json") is used and its
    // extension added.
    Q_INVOKABLE corvane::ExportOutcome exportTo(const QUrl& file, const QString& id,
                                                const QString& format);
    // The file the save dialog offers: in the user's documents folder (else home), named
    // after the session (or "corvane-sessions"), as CSV.
    Q_INVOKABLE QUrl suggestedExportFile(const QString& id) const;

    // Whether the window is on screen: while it is not, the charge in progress is read
    // again once it is (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_inProgressGate.setOpen(onScreen); }
    // Whether the background recorder is on: the notes about gaps say what is true then.
    void setRecordsInBackground(bool records);

Q_SIGNALS:
    void loadedChanged();
    void rowsChanged();
    void inProgressChanged();
    void inProgressChartChanged();
    void pendingDeletionChanged();
    void exportableChanged();
    void deletableChanged();
    void recordingChanged();

private:
    void rebuild();
    void refreshInProgress();
    // Forgets the deletion that could be undone (stopping its timer); returns its session.
    QUuid takePendingDeletion();
    std::vector<ChargeSession> shownSessions() const;
    ChargeSessionRow rowFor(const ChargeSession& session) const;

    PowerMonitor& m_monitor;
    QList<ChargeSessionRow> m_rows;
    HistorySummary m_summary;
    std::optional<ChargeInProgress> m_inProgress;
    std::optional<SessionChart> m_inProgressChart;
    std::size_t m_inProgressSamples = 0;
    int m_revision = 0;
    QUuid m_pendingId;
    QString m_pendingTitle;
    QTimer m_undoTimer;
    bool m_recordsInBackground = false;
    ViewGate m_inProgressGate{this, [this] { refreshInProgress(); }};
};

} // namespace corvane
