#pragma once

// A power-supply class laid out as the kernel lays it out: devices under devices/, the class
// entry a link to the device, the device's subsystem a link back to the class. The helper
// checks this shape, so the flat fixture trees of the readers cannot stand in for it.

#include "privileged/charge_limit_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::privileged::test {

namespace fs = std::filesystem;

class HelperTree {
public:
    HelperTree() {
        char pattern[] = "/tmp/corvane-limit-XXXXXX";
        m_base = ::mkdtemp(pattern);
        fs::create_directories(classDir());
        fs::create_directories(sysfs() + "/devices");
    }
    ~HelperTree() {
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    HelperTree(const HelperTree&) = delete;
    HelperTree& operator=(const HelperTree&) = delete;

    std::string base() const { return m_base; }
    std::string sysfs() const { return m_base + "/sys"; }
    std::string classDir() const { return sysfs() + "/class/power_supply"; }
    std::string state() const { return m_base + "/state"; }
    std::string keptFile() const { return state() + "/charge-limit"; }
    Roots roots() const { return {sysfs(), state()}; }

    // A supply device of the class with the given attributes; returns its directory.
    std::string addSupply(const std::string& name, const std::map<std::string, std::string>& attributes,
                          const std::string& subsystem = "power_supply") const {
        const std::string device = sysfs() + "/devices/platform/PNP0C0A:00/power_supply/" + name;
        fs::create_directories(device);
        fs::create_directories(sysfs() + "/class/" + subsystem);
        fs::create_directory_symlink(sysfs() + "/class/" + subsystem, device + "/subsystem");
        fs::create_directory_symlink(device, sysfs() + "/class/" + subsystem + "/" + name);
        for (const auto& [file, value] : attributes) {
            write(device + "/" + file, value + "\n");
        }
        return device;
    }
    std::string addThinkPadBattery(const std::string& name = "BAT0") const {
        return addSupply(name, {{"type", "Battery"},
                                {"status", "Not charging"},
                                {"capacity", "80"},
                                {"charge_control_start_threshold", "0"},
                                {"charge_control_end_threshold", "100"},
                                {"charge_start_threshold", "0"},
                                {"charge_stop_threshold", "100"}});
    }
    std::string batteryFile(const std::string& name, const std::string& file) const {
        return fs::canonical(classDir() + "/" + name).string() + "/" + file;
    }

    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every regular file under the temporary directory with its content: compared before
    // and after a refusal to show that nothing was written.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            if (entry.is_regular_file() && !entry.is_symlink()) {
                all[entry.path().string()] = read(entry.path().string());
            }
        }
        return all;
    }

private:
    std::string m_base;
};

class RecordingJournal final : public Journal {
public:
    void done(const std::string& what) override { lines.push_back("done: " + what); }
    void refused(const std::string& why) override { lines.push_back("refused: " + why); }
    void failed(const std::string& why) override { lines.push_back("failed: " + why); }
    std::string all() const {
        std::string text;
        for (const auto& l : lines) {
            text += l + "\n";
        }
        return text;
    }
    std::vector<std::string> lines;
};

} // namespace corvane::privileged::test
