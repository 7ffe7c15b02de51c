#include "ui/components/change_filter.h"

#include <QMetaProperty>
#include <QObject>

namespace corvane {

ChangeFilter::ChangeFilter(const QObject* model, QMetaMethod signal)
    : m_model(model), m_signal(signal) {}

void ChangeFilter::findProperties() {
    // The model's full meta-object is known only once it is built, not in its members'
    // initialisers: looked up on the first reading.
    const QMetaObject* meta = m_model->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal() && property.notifySignal() == m_signal)
            m_properties.append(i);
    }
}

bool ChangeFilter::changed() {
    if (!m_read) findProperties();
    const QMetaObject* meta = m_model->metaObject();
    bool differs = !m_read;
    QList<QVariant> now;
    now.reserve(m_properties.size());
    for (qsizetype i = 0; i < m_properties.size(); ++i) {
        now.append(meta->property(m_properties[i]).read(m_model));
        // Values of a type without an equality (QVariant says unequal) always count.
        differs = differs || now.last() != m_last.value(i);
    }
    m_last = std::move(now);
    m_read = true;
    return differs;
}

} // namespace corvane
