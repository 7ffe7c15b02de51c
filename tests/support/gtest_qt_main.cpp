// Shared main() of the engine's test programs: a QCoreApplication makes queued calls,
// timers and worker threads behave as in the program.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-tests"));
    QCoreApplication::setOrganizationName(QStringLiteral("corvane-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
