#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;
struct BatteryStretch;

// What the history shows of the stretches on battery: one row per stretch, newest first,
// every figure as the text the page draws ("—" where nothing was measured). A stretch
// deleted from the list stays in the file for a few seconds, hidden, so that the deletion
// can be undone.
class BatteryStretchesPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stretches model belongs to the monitor model.")

    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The stretch under way as a row, once it is long enough to be kept; else undefined.
    Q_PROPERTY(QVariant current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)
    // The title of the stretch whose deletion can still be undone; empty when none.
    Q_PROPERTY(QString pendingDeletion READ pendingDeletion NOTIFY pendingDeletionChanged)

public:
    explicit BatteryStretchesPage(PowerMonitor& monitor, QObject* parent = nullptr);

    static constexpr int undoMilliseconds = 6000;

    QVariantList rows() const { return m_rows; }
    QVariant current() const { return m_current; }
    bool canDelete() const;
    QString pendingDeletion() const { return m_pendingTitle; }

    // The row of one stretch (see the source for its keys).
    static QVariantMap rowFor(const BatteryStretch& stretch);

    Q_INVOKABLE void deleteStretch(const QString& id);
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void commitPendingDeletion();

    // Writes the stretches shown, or the battery health log ("health"), to the local file
    // `file`; the format as HistoryPage::exportTo. Returns {"ok": bool, "message": text}.
    Q_INVOKABLE QVariantMap exportTo(const QUrl& file, const QString& kind, const QString& format);

Q_SIGNALS:
    void rowsChanged();
    void currentChanged();
    void pendingDeletionChanged();

private:
    void rebuild();
    void refreshCurrent();

    PowerMonitor& m_monitor;
    QVariantList m_rows;
    QVariant m_current;
    QUuid m_pendingId;
    QString m_pendingTitle;
    QTimer m_undoTimer;
};

} // namespace corvane
