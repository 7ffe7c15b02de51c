#pragma once

#include "param_names.h"
#include "standin_control.h"

#include "model/reading.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

namespace corvane {
// Readable failure messages for the values the readers return.
inline void PrintTo(const PropertyValue& v, std::ostream* os) {
    *os << v.description().toStdString();
}
inline void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.identity().toStdString() << " kind " << static_cast<int>(r.kind) << " = "
        << r.value;
}
} // namespace corvane

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace corvane::testing {

// The stand-in library of each variant, opened once per process and reset before each test.
inline StandIn& standIn(const char* path) {
    static std::map<std::string, std::unique_ptr<StandIn>> opened;
    auto& slot = opened[path];
    if (!slot)
        slot = std::make_unique<StandIn>(path);
    return *slot;
}

// Nothing the readers were handed may be left held, released twice or used after release.
inline void expectClean(const StandIn& s) {
    EXPECT_EQ(s.misuse(), 0) << "last misuse: " << s.lastMisuse();
    EXPECT_EQ(s.liveObjects(), 0) << "objects handed out and never released";
    EXPECT_EQ(s.ioOutstanding(), 0) << "registry entries never released";
}

// Resets the full stand-in before each test and checks it after, once the test's readers
// are gone.
class StandInTest : public ::testing::Test {
protected:
    StandInTest() : lib(standIn(STANDIN_FULL)) {}
    void SetUp() override { lib.reset(); }
    void TearDown() override { expectClean(lib); }

    StandIn& lib;
};

} // namespace corvane::testing
