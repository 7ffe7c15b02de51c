#include "app/single_window.h"

#include "app/window_pages.h"
#include "monitor/live_figures_service.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>

namespace corvane {

namespace {

const QString kApplicationId = QStringLiteral("io.github.corvane.Corvane");
const QString kInterface = QStringLiteral("org.freedesktop.Application");
constexpr int kActivateTimeoutMs = 3000;

} // namespace

QString windowBusName(const QString& dataDirectory) {
    if (dataDirectory.isEmpty()) return kApplicationId;
    // A bus name element is letters, digits and underscores and starts with a letter: the
    // directory goes in as a digest of its clean absolute path.
    const QByteArray path = QDir::cleanPath(QDir(dataDirectory).absolutePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    return kApplicationId + QStringLiteral(".Dir_") + QString::fromLatin1(digest.left(32));
}

QString windowObjectPath(const QString& busName) {
    return QLatin1Char('/') + QString(busName).replace(QLatin1Char('.'), QLatin1Char('/'));
}

QVariantMap activationPlatformData() {
    QVariantMap data;
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty()) data.insert(QStringLiteral("activation-token"), token);
    const QString startup = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!startup.isEmpty()) data.insert(QStringLiteral("desktop-startup-id"), startup);
    return data;
}

SingleWindow::SingleWindow(QDBusConnection bus, QString busName, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_busName(std::move(busName)) {}

SingleWindow::~SingleWindow() {
    if (m_owned && m_bus.isConnected()) m_bus.unregisterService(m_busName);
    if (m_registered && m_bus.isConnected()) m_bus.unregisterObject(windowObjectPath(m_busName));
}

SingleWindow::Claim SingleWindow::claim() {
    if (!m_bus.isConnected() || !m_bus.interface()) return Claim::noBus;
    // The object first: whoever sees the name owned can call it at once.
    if (!m_registered) {
        m_registered = m_bus.registerObject(windowObjectPath(m_busName), this,
                                            QDBusConnection::ExportScriptableSlots |
                                                QDBusConnection::ExportAdaptors);
        if (!m_registered) return Claim::noBus;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_busName, QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return Claim::noBus;
    m_owned = reply.value() == QDBusConnectionInterface::ServiceRegistered;
    return m_owned ? Claim::owned : Claim::heldElsewhere;
}

void SingleWindow::publishLiveFigures(PowerMonitor& monitor) {
    if (!m_owned) return;
    // A child of this object: the bus finds it under the window's path when a call comes.
    new LiveFiguresService(this, *this, monitor, m_bus, windowObjectPath(m_busName));
}

bool SingleWindow::activateOther(const QVariantMap& platformData, const QString& page) const {
    if (!m_bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_busName, windowObjectPath(m_busName), kInterface,
        page.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("ActivateAction"));
    if (!page.isEmpty()) call << kShowPageAction << QVariantList{QVariant::fromValue(QDBusVariant(page))};
    call << platformData;
    // Events go on while waiting: the owner may be this process (tests) on another connection.
    const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, kActivateTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleWindow::Activate(const QVariantMap& platformData) {
    Q_EMIT activationRequested(platformData.value(QStringLiteral("activation-token")).toString());
}

void SingleWindow::Open(const QStringList&, const QVariantMap& platformData) {
    Activate(platformData); // the program opens no files: the window comes to the front
}

void SingleWindow::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                  const QVariantMap& platformData) {
    if (actionName == kShowPageAction && parameter.size() == 1) {
        // The bus library hands a variant inside the array as a QDBusVariant.
        QVariant value = parameter.first();
        if (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
        if (const auto index = windowPageIndex(value.toString())) Q_EMIT pageRequested(*index);
    }
    Activate(platformData); // any other action: the window comes to the front
}

} // namespace corvane
