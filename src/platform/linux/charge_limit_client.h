#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QProcess;

namespace corvane {

// A change of the battery's charge limit, asked of the privileged helper
// (corvane-charge-limit, see README "The charge limit, and what runs as root").
struct ChargeLimitRequest {
    enum class Kind { set, fullOnce, applyKept };
    Kind kind = Kind::set;
    QString battery;
    int end = 100;
    std::optional<int> start;
};

enum class ChargeLimitOutcome {
    done,
    refused,        // the helper found the request wrong and wrote nothing
    failed,         // the driver or the disk said no
    notAuthorised,  // polkit said no, or the password dialog was dismissed
    notInstalled,   // no pkexec, or no helper beside the program
    notThisMachine, // the window reads a copied tree or a recording, not this machine's /sys
};

struct ChargeLimitReply {
    ChargeLimitOutcome outcome = ChargeLimitOutcome::done;
    QString detail; // the helper's own last line (English), empty when it said nothing
};

// The helper's arguments for a request, or nothing when the request is malformed: the window
// checks as the helper does, so that a wrong value never reaches a password dialog.
std::optional<QStringList> helperArguments(const ChargeLimitRequest& request);

// What pkexec's exit status says: the helper's own (0 done, 2 refused, 3 failed), or
// pkexec's 126 (not authorised, dialog dismissed) and 127 (could not authenticate).
ChargeLimitReply replyFor(int exitCode, bool crashed, const QString& standardError);

// The limit the helper keeps for a battery and writes again at boot and after resume.
struct KeptChargeLimit {
    int end = 100;
    std::optional<int> start;
    bool untilFull = false; // lifted until the battery is next full

    friend bool operator==(const KeptChargeLimit&, const KeptChargeLimit&) = default;
};
std::optional<KeptChargeLimit> readKeptChargeLimit(const QString& file, const QString& battery);

// Runs the helper through pkexec, one request at a time; every call returns at once.
class ChargeLimitClient : public QObject {
    Q_OBJECT
public:
    // `pkexec` empty when it is not installed; `writesThisMachine` false when the window does
    // not read this machine's own /sys (the helper always writes the real one).
    ChargeLimitClient(QString pkexec, QString helper, bool writesThisMachine,
                      QObject* parent = nullptr);
    ~ChargeLimitClient() override;

    // pkexec from PATH and the helper as installed beside the program
    // (PREFIX/bin/corvane → PREFIX/libexec/corvane/corvane-charge-limit).
    static QString findPkexec();
    static QString installedHelper();

    bool busy() const { return m_process != nullptr; }
    // Why no request can be made here, or nothing when one can.
    std::optional<ChargeLimitOutcome> unavailable() const;
    // Starts the request; finished() follows, also when it cannot be started.
    void request(const ChargeLimitRequest& request);

Q_SIGNALS:
    void busyChanged();
    void finished(const corvane::ChargeLimitReply& reply);

private:
    void finish(ChargeLimitReply reply);

    QString m_pkexec;
    QString m_helper;
    bool m_writesThisMachine = false;
    QProcess* m_process = nullptr;
};

} // namespace corvane
