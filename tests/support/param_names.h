#pragma once

// Names for the cases of parameterised tests. CTest lists every case by the name given here
// (`Suite/Test.Case/<name>`), so the names must read well and stay the same from one build
// to the next: they come from the case's own words, never from its bytes or its position.

#include <gtest/gtest.h>

#include <QString>
#include <cctype>
#include <string>
#include <string_view>

namespace corvane::testing {

// "usb type" -> "usbType", "-0.5 W" -> "0_5W": letters and digits kept, a new word after a
// space or punctuation starts with a capital, an underscore keeps two digits apart.
inline std::string testName(std::string_view words) {
    std::string name;
    bool newWord = false;
    for (const char c : words) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '_') {
            newWord = !name.empty();
            continue;
        }
        if (newWord && std::isdigit(byte) && std::isdigit(static_cast<unsigned char>(name.back())))
            name += '_';
        name += newWord ? static_cast<char>(std::toupper(byte)) : c;
        newWord = false;
    }
    return name.empty() ? std::string("empty") : name;
}
inline std::string testName(const char* words) { return testName(std::string_view(words)); }
inline std::string testName(const QString& words) { return testName(words.toStdString()); }

// Names the cases of a suite after their `label` field.
struct ByLabel {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testName(info.param.label);
    }
};

} // namespace corvane::testing
