#pragma once

#include <QList>
#include <QMetaMethod>
#include <QVariant>

class QObject;

namespace corvane {

// Whether a page model's figures changed since it last said so.
//
// A page model tells QML of a new reading with one signal for all its properties; each
// sending re-runs every binding of the page and hands its Repeaters new lists, and the
// window then draws a frame. A reading that changes nothing the page shows (a desktop on
// mains, a full battery on the charger, a page whose figures held still) should cost none
// of that: the model asks here first, and sends only when a property the signal notifies
// reads differently than at the last sending.
class ChangeFilter {
public:
    // `model` outlives the filter (it is the model's member); `signal` is the model's
    // change signal, QMetaMethod::fromSignal(&Model::changed).
    ChangeFilter(const QObject* model, QMetaMethod signal);

    // Reads the properties and keeps them; true on the first call and when any differs.
    bool changed();

private:
    void findProperties();

    const QObject* m_model;
    QMetaMethod m_signal;
    QList<int> m_properties;
    QList<QVariant> m_last;
    bool m_read = false;
};

} // namespace corvane
