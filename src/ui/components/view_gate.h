#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace corvane {

// What a view model does when the monitor changes, delivered at most once per turn of the
// event loop and only while the window is on screen.
//
// One tick of the monitor sends several signals in a row (the tick, the snapshot, the live
// history, the session's totals): the notes they leave are delivered together, once, when
// control returns to the event loop, so that a page's bindings run once per tick and not
// once per signal.
//
// While the window is not on screen (minimised, on another workspace), nothing is
// delivered: one note that something changed is kept and delivered when the window is
// shown again, so that a hidden window re-runs no bindings and paints nothing while the
// monitor goes on recording. It too comes on the next turn of the event loop, not in the
// middle of the change that opened the gate. A gate starts open.
class ViewGate {
public:
    // `context` owns the gate: deliveries end with it.
    ViewGate(QObject* context, std::function<void()> deliver);

    // Something the view shows changed.
    void note();
    // Notes every time `sender` sends one of `signals`, for as long as the gate's owner lives.
    template <typename Sender, typename... Signals>
    void noteOn(const Sender* sender, Signals... signals) {
        (QObject::connect(sender, signals, m_context.data(), [this] { note(); }), ...);
    }
    // Delivers a change noted and not yet delivered, now, if the gate is open.
    void flush();

    // Opening delivers what was noted while the gate was shut.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    bool hasPending() const { return m_pending; }

private:
    // Queues a delivery if there is something to deliver and none is queued.
    void schedule();

    QPointer<QObject> m_context;
    std::function<void()> m_deliver;
    bool m_open = true;
    bool m_pending = false;   // noted, not yet delivered
    bool m_scheduled = false; // a delivery is queued on the event loop
};

} // namespace corvane
