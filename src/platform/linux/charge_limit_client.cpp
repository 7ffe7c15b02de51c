/*
 * Runs a privileged helper through pkexec to change a battery's charge limit, and reads back the
 * limit the helper keeps on disk. Each request first goes through helperArguments, which rejects
 * malformed values before any password prompt. It then goes through unavailable(), which rejects
 * it when pkexec or the helper is missing or the window does not read this machine. Both kinds of
 * rejection still arrive as a deferred finished() signal. Otherwise one QProcess runs at a time,
 * and m_process being set is what busy() reports; finish() turns the exit status and last stderr
 * line into a ChargeLimitReply through replyFor.
 */
#include "platform/linux/charge_limit_client.h"

#include "privileged/charge_limit_store.h"
#include "privileged/percent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace corvane {

namespace {

// pkexec's own exit statuses.
constexpr int kPkexecNotAuthorised = 126;
// Both pkexec statuses map to notAuthorised in replyFor, not to failed.
constexpr int kPkexecCannotAuthenticate = 127;
// A larger file is rejected before it is opened, and at most this many bytes are read from a file
// that grows in between.
constexpr qint64 kMaxKeptFileSize = 4096;

// Inclusive range: 0 and 101 are both rejected.
bool isPercent(int value) { return value >= 1 && value <= 100; }

// For "warn\nbad value\n\n" this gives "bad value"; for empty or newline-only text it gives an
// empty string.
QString lastLine(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

// applyKept carries no battery, so it returns before the name check; every other kind needs a name
// that privileged::isSupplyName accepts. For set, end 80 with start 75 gives {"set", battery,
// "80", "75"}.
std::optional<QStringList> helperArguments(const ChargeLimitRequest& request) {
    if (request.kind == ChargeLimitRequest::Kind::applyKept) {
        return QStringList{QStringLiteral("apply-stored")};
    }
    if (!privileged::isSupplyName(request.battery.toStdString())) {
        return std::nullopt;
    }
    if (request.kind == ChargeLimitRequest::Kind::fullOnce) {
        return QStringList{QStringLiteral("full-once"), request.battery};
    }
    // A start equal to end is rejected as well as one above it, so start 80 with end 80 is
    // refused.
    if (!isPercent(request.end) ||
        (request.start && (!isPercent(*request.start) || *request.start >= request.end))) {
        return std::nullopt;
    }
    // The start goes last and only when present, so the helper sees two or three values after
    // "set".
    QStringList args{QStringLiteral("set"), request.battery, QString::number(request.end)};
    if (request.start) {
        args << QString::number(*request.start);
    }
    return args;
}

// A crash wins over the exit code, since QProcess's exit code is only meaningful after a normal
// exit. The stderr detail is kept in every case, so even a crash reply carries the helper's last
// line.
ChargeLimitReply replyFor(int exitCode, bool crashed, const QString& standardError) {
    const QString detail = lastLine(standardError);
    if (crashed) {
        return {ChargeLimitOutcome::failed, detail};
    }
    switch (exitCode) {
    case 0:
        return {ChargeLimitOutcome::done, detail};
    // Every code not listed, including the helper's 3, falls to failed.
    case 2:
        return {ChargeLimitOutcome::refused, detail};
    case kPkexecNotAuthorised:
    case kPkexecCannotAuthenticate:
        return {ChargeLimitOutcome::notAuthorised, detail};
    default:
        return {ChargeLimitOutcome::failed, detail};
    }
}

// A missing, unreadable, oversized or unparsable file gives nullopt, as does a battery that is not
// in it; the first entry whose battery matches wins.
std::optional<KeptChargeLimit> readKeptChargeLimit(const QString& file, const QString& battery) {
    QFile in(file);
    if (in.size() > kMaxKeptFileSize || !in.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = in.read(kMaxKeptFileSize);
    std::string error;
    const auto limits = privileged::parseStoredLimits(text.toStdString(), error);
    if (!limits) {
        return std::nullopt;
    }
    for (const auto& l : *limits) {
        if (QString::fromStdString(l.battery) == battery) {
            return KeptChargeLimit{l.end, l.start, l.untilFull};
        }
    }
    return std::nullopt;
}

ChargeLimitClient::ChargeLimitClient(QString pkexec, QString helper, bool writesThisMachine,
                                     QObject* parent)
    : QObject(parent),
      m_pkexec(std::move(pkexec)),
      m_helper(std::move(helper)),
      m_writesThisMachine(writesThisMachine) {}

// A running helper is detached: its signals no longer reach this object, and it is no longer a
// child deleted with it. It deletes itself once it exits, so destroying the client neither kills
// nor waits for it.
ChargeLimitClient::~ChargeLimitClient() {
    if (m_process) {
        // The helper finishes on its own (it writes two files); the window does not wait.
        m_process->disconnect(this);
        m_process->setParent(nullptr);
        QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    }
}

QString ChargeLimitClient::findPkexec() {
    return QStandardPaths::findExecutable(QStringLiteral("pkexec"));
}

QString ChargeLimitClient::installedHelper() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../libexec/corvane/corvane-charge-limit"));
}

// notThisMachine is checked first, so a window reading a copied tree reports that even when pkexec
// is also missing. The helper must exist and be executable by this user.
std::optional<ChargeLimitOutcome> ChargeLimitClient::unavailable() const {
    if (!m_writesThisMachine) {
        return ChargeLimitOutcome::notThisMachine;
    }
    if (m_pkexec.isEmpty() || !QFileInfo(m_helper).isExecutable()) {
        return ChargeLimitOutcome::notInstalled;
    }
    return std::nullopt;
}

void ChargeLimitClient::request(const ChargeLimitRequest& request) {
    // A call while busy returns with no finished() signal at all.
    if (busy()) {
        return; // the control is disabled while a request runs
    }
    const auto arguments = helperArguments(request);
    // Unavailability takes precedence; a malformed request on an available machine becomes refused
    // with an empty detail.
    if (const auto why = unavailable(); why || !arguments) {
        const ChargeLimitReply reply{why.value_or(ChargeLimitOutcome::refused), {}};
        // The zero-delay timer delivers finished() after request() returns, so callers always get
        // it asynchronously, as with a real process.
        QTimer::singleShot(0, this, [this, reply] { Q_EMIT finished(reply); });
        return;
    }
    m_process = new QProcess(this);
    m_process->setProgram(m_pkexec);
    // pkexec receives the helper path as its first argument, followed by the request's arguments.
    m_process->setArguments(QStringList{m_helper} + *arguments);
    // stdin and stdout go to the null device, so only stderr is read, for the reply's detail.
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        finish(replyFor(code, status == QProcess::CrashExit,
                        QString::fromLocal8Bit(m_process->readAllStandardError())));
    });
    // Only FailedToStart is handled here; for other errors such as a crash, QProcess still emits
    // finished, which reports them.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            finish({ChargeLimitOutcome::notInstalled, m_process->errorString()});
        }
    });
    m_process->start();
    Q_EMIT busyChanged();
}

// The null check makes finish act once per process: whichever handler arrives first clears
// m_process. busyChanged comes before finished, so a handler of finished already sees busy() false
// and may start another request.
void ChargeLimitClient::finish(ChargeLimitReply reply) {
    if (!m_process) {
        return;
    }
    // deleteLater rather than delete, because finish runs inside the process's own signal.
    m_process->deleteLater();
    m_process = nullptr;
    Q_EMIT busyChanged();
    Q_EMIT finished(reply);
}

} // namespace corvane
