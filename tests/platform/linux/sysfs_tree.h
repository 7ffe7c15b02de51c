#pragma once

// Builds small sysfs trees in a temporary directory for the reader tests, and finds the
// fixture trees of real devices.

#include "model/property_value.h"
#include "model/reading.h"
#include "param_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvane {
inline void PrintTo(const PropertyValue& v, std::ostream* os) {
    *os << v.description().toStdString();
}
inline void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.index << "#" << r.name.toStdString() << " kind " << static_cast<int>(r.kind)
        << " = " << r.value;
}
} // namespace corvane

namespace corvane::test {

// The sysfs root of a fixture tree (the directory that holds class/).
inline QString fixtureRoot(const char* name) {
    return QStringLiteral(CORVANE_FIXTURES_DIR "/") + QLatin1StringView(name) +
           QStringLiteral("/sys");
}

class SysfsTree {
public:
    SysfsTree() { EXPECT_TRUE(m_dir.isValid()); }

    // The sysfs root to hand to a reader.
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Writes a file (value as printed, newline included by the caller when wanted),
    // creating its directories; an existing file is rewritten in place (same inode).
    void write(const QString& relative, const std::string& content) const {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        f.write(content.data(), static_cast<qint64>(content.size()));
    }
    // A value line: the text and a newline, as sysfs prints it.
    void value(const QString& relative, const std::string& text) const {
        write(relative, text + "\n");
    }
    void mkdir(const QString& relative) const { QDir().mkpath(path(relative)); }
    void symlink(const QString& relative, const QString& target) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_EQ(::symlink(target.toLocal8Bit().constData(),
                            path(relative).toLocal8Bit().constData()),
                  0);
    }
    void remove(const QString& relative) const {
        const QFileInfo info(path(relative));
        if (info.isDir() && !info.isSymLink()) {
            QDir(path(relative)).removeRecursively();
        } else {
            QFile::remove(path(relative));
        }
    }
    // Replaces a value file by a directory of the same name: it exists but cannot be read.
    void makeUnreadable(const QString& relative) const {
        remove(relative);
        mkdir(relative);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace corvane::test
