/*
 * Sends a model's signal through a ChangeFilter only while its page is shown; setShown records
 * visibility and may deliver at once on showing.
 */
#include "ui/components/elapsed_texts.h"

#include <QObject>

namespace corvane {

ElapsedTexts::ElapsedTexts(QObject* model, QMetaMethod signal)
    : m_model(model), m_signal(signal), m_filter(model, signal) {}

void ElapsedTexts::deliver() {
    if (m_shown && m_filter.changed()) m_signal.invoke(m_model, Qt::DirectConnection);
}

bool ElapsedTexts::setShown(bool shown, bool deliverNow) {
    if (shown == m_shown) return false;
    m_shown = shown;
    if (deliverNow) deliver();
    return true;
}

} // namespace corvane
