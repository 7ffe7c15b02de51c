#pragma once

// Reaches into a session store for what the tests must control: holding its queue still
// (a disk that takes its time) while calls pile up, and counting the writes that happened.

#include "sessions/session_store.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>
#include <memory>

namespace corvane {

class SessionStoreProbe {
public:
    // Blocks the queue until the returned gate is opened or destroyed.
    class Gate {
    public:
        explicit Gate(SessionStore& store) : m_semaphore(std::make_shared<QSemaphore>(0)) {
            QMetaObject::invokeMethod(
                store.queueContext(), [s = m_semaphore] { s->acquire(); }, Qt::QueuedConnection);
        }
        ~Gate() { open(); }
        Gate(const Gate&) = delete;
        Gate& operator=(const Gate&) = delete;
        void open() {
            if (!m_opened) {
                m_opened = true;
                m_semaphore->release();
            }
        }

    private:
        std::shared_ptr<QSemaphore> m_semaphore;
        bool m_opened = false;
    };

    static quint64 writes(const SessionStore& store) { return store.m_writeCount.load(); }
    static QThread* queueThread(const SessionStore& store) { return store.queueContext()->thread(); }
};

} // namespace corvane
