#pragma once

// A stand-in for pkexec and the charge-limit helper: a script that writes down the arguments
// it was started with, prints a line on stderr and exits with the status it was made with.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::testing {

class FakePkexec {
public:
    explicit FakePkexec(int exitCode, const QByteArray& saying = "BAT0: charging stops at 80 %") {
        EXPECT_TRUE(m_dir.isValid());
        helper = m_dir.filePath(QStringLiteral("corvane-charge-limit"));
        program = m_dir.filePath(QStringLiteral("pkexec"));
        writeExecutable(helper, "#!/bin/sh\nexit 0\n");
        writeExecutable(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" +
                                     argumentsFile().toUtf8() + "'\necho '" + saying +
                                     "' >&2\nexit " + QByteArray::number(exitCode) + "\n");
    }
    QString argumentsFile() const { return m_dir.filePath(QStringLiteral("arguments")); }
    // Every argument of every start, one after the other.
    QStringList arguments() const {
        QFile f(argumentsFile());
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString program;
    QString helper;

private:
    static void writeExecutable(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir m_dir;
};

} // namespace corvane::testing
