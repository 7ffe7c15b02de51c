// Writes valid session documents of several shapes into the directory given as argument.
#include "sessions/session_json.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace corvane;

namespace {

// The values shift with the offset so that no two samples are alike, and the last member is true
// only past an offset of 10. For example, an offset of 15 gives 17.5 and about 8.857 for the two
// power values. Without temperatures, both temperature members keep their empty initial values.
ChargeSample sample(double offset, bool temperatures) {
    ChargeSample s{offset, 12.5 + offset / 3.0, 11.0 - offset / 7.0, 40, {}, {}, offset > 10};
    if (temperatures) {
        s.batteryTemperature = 31.25;
        s.hottestTemperature = 44.0 + offset / 9.0;
    }
    return s;
}

// Session n gets a different final id digit (n % 10), starts n days later, and holds 3 + n samples
// at offsets 0, 5, 10 and so on. Without optionals, every other sample lacks temperatures. The
// optional adapter name carries a quote, a backslash, a non-ASCII letter and a newline, so that
// escaping is exercised.
ChargeSession session(int n, bool optionals) {
    ChargeSession s;
    s.id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964F%1").arg(n % 10));
    s.start = Timestamp::fromSince2001(734567890.5 + n * 86400.0);
    s.startPercent = 10 + n;
    s.endPercent = 90;
    s.totals = {12.25, 10.5, 2750.0 / 3.0, 3600};
    for (int i = 0; i < 3 + n; ++i) {
        s.samples.push_back(sample(i * 5.0, optionals || i % 2 == 0));
    }
    s.peakInputWatts = 20.0;
    s.peakBatteryWatts = 17.8;
    s.isWireless = n % 2 == 1;
    s.throttledSeconds = 12.5;
    if (optionals) {
        s.end = s.start + 3600.0;
        s.peakBatteryTemperature = 36.6;
        s.adapterName = QStringLiteral("USB-C \"PD\" 20W \\ é\n");
        s.adapterRatedWatts = 20.0;
    }
    return s;
}

// A file that cannot be opened is skipped silently.
void write(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    QDir dir;
    // The directory is created first and then selected, so later paths resolve inside it.
    dir.mkpath(QString::fromLocal8Bit(argv[1]));
    dir.setPath(QString::fromLocal8Bit(argv[1]));

    write(dir, QStringLiteral("empty.json"), *encodeSessions({}));
    write(dir, QStringLiteral("one-open.json"), *encodeSessions({session(0, false)}));
    write(dir, QStringLiteral("one-full.json"), *encodeSessions({session(1, true)}));
    // The sessions are not in order of n, so the seed also covers an unsorted list.
    write(dir, QStringLiteral("three.json"),
          *encodeSessions({session(4, true), session(3, false), session(2, true)}));
    // Forms the writer never produces but the reader accepts.
    write(dir, QStringLiteral("nulls-and-extras.json"),
          R"( [ {"throttledSeconds":0,"isWireless":false,"peakBatteryWatts":1,"peakInputWatts":2e0,)"
          R"("samples":[{"throttled":true,"percent":5.0,"batteryWatts":1,"inputWatts":-0,"offset":0,)"
          R"("batteryTemperature":null,"note":{"x":[1,"y",null,true]}}],"totals":{"integratedSeconds":1,)"
          R"("batteryMilliAmpHours":1,"batteryWattHours":1,"inputWattHours":1},"endPercent":1e2,)"
          R"("startPercent":0,"end":null,"adapterName":null,"st\u0061rt":1.5,)"
          R"("id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","extra":"\ud83d\ude00"} ] )");
    return 0;
}
