#pragma once

#include "ui/history/history_export.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace corvane {

class PowerMonitor;
struct BatteryStretch;

// One stretch on battery in the history list: when and how long, the percent it used, what
// it drew ("—" where nothing was measured), how long a full battery would last at that pace,
// and a note when the draw was measured for only part of it (empty otherwise).
struct BatteryStretchRow {
    Q_GADGET
    QML_VALUE_TYPE(batteryStretchRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString span MEMBER span)
    Q_PROPERTY(QString percents MEMBER percents)
    Q_PROPERTY(QString used MEMBER used)
    Q_PROPERTY(QString drawn MEMBER drawn)
    Q_PROPERTY(QString average MEMBER average)
    Q_PROPERTY(QString peak MEMBER peak)
    Q_PROPERTY(QString runtime MEMBER runtime)
    Q_PROPERTY(QString note MEMBER note)

public:
    QString id;
    QString title;
    QString span;
    QString percents;
    QString used;
    QString drawn;
    QString average;
    QString peak;
    QString runtime;
    QString note;

    friend bool operator==(const BatteryStretchRow&, const BatteryStretchRow&) = default;
};

// What the history shows of the stretches on battery: one row per stretch, newest first,
// every figure as the text the page draws ("—" where nothing was measured). A stretch
// deleted from the list stays in the file for a few seconds, hidden, so that the deletion
// can be undone.
class BatteryStretchesPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stretches model belongs to the monitor model.")

    Q_PROPERTY(QList<corvane::BatteryStretchRow> rows READ rows NOTIFY rowsChanged)
    // The stretch under way as a row, once it is long enough to be kept; until then
    // hasCurrent is false and the row is empty.
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged)
    Q_PROPERTY(corvane::BatteryStretchRow current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)
    // The title of the stretch whose deletion can still be undone; empty when none.
    Q_PROPERTY(QString pendingDeletion READ pendingDeletion NOTIFY pendingDeletionChanged)

public:
    explicit BatteryStretchesPage(PowerMonitor& monitor, QObject* parent = nullptr);

    static constexpr int undoMilliseconds = 6000;

    QList<BatteryStretchRow> rows() const { return m_rows; }
    bool hasCurrent() const { return m_current.has_value(); }
    BatteryStretchRow current() const { return m_current.value_or(BatteryStretchRow{}); }
    bool canDelete() const;
    QString pendingDeletion() const { return m_pendingTitle; }

    static BatteryStretchRow rowFor(const BatteryStretch& stretch);

    Q_INVOKABLE void deleteStretch(const QString& id);
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void commitPendingDeletion();

    // Writes the stretches shown, or the battery health log ("health"), to the local file
    // `file`; the format as HistoryPage::exportTo.
    Q_INVOKABLE corvane::ExportOutcome exportTo(const QUrl& file, const QString& kind,
                                                const QString& format);

Q_SIGNALS:
    void rowsChanged();
    void currentChanged();
    void pendingDeletionChanged();

private:
    void rebuild();
    void refreshCurrent();

    PowerMonitor& m_monitor;
    QList<BatteryStretchRow> m_rows;
    std::optional<BatteryStretchRow> m_current;
    QUuid m_pendingId;
    QString m_pendingTitle;
    QTimer m_undoTimer;
};

} // namespace corvane
