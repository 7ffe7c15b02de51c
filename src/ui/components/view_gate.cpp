/*
 * Queues at most one delivery per turn of the event loop: note() and setOpen() both reach
 * schedule(), and the queued call runs flush(), which delivers only while open.
 */
#include "ui/components/view_gate.h"

#include <utility>

namespace corvane {

ViewGate::ViewGate(QObject* context, std::function<void()> deliver)
    : m_context(context), m_deliver(std::move(deliver)) {}

void ViewGate::note() {
    m_pending = true;
    schedule();
}

void ViewGate::schedule() {
    if (!m_open || !m_pending || m_scheduled || !m_context) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        m_context.data(),
        [this] {
            // Cleared before flushing, so a note made during delivery queues another call.
            m_scheduled = false;
            flush();
        },
        Qt::QueuedConnection);
}

void ViewGate::flush() {
    if (!m_open || !m_pending) return;
    m_pending = false;
    m_deliver();
}

void ViewGate::setOpen(bool open) {
    if (open == m_open) return;
    m_open = open;
    schedule();
}

} // namespace corvane
