#include "platform/linux/sysfs/usb_pd_capabilities.h"

#include "platform/linux/sysfs/supply_numbers.h"
#include "platform/linux/sysfs/sysfs_file.h"

#include <algorithm>

namespace corvane::sysfs {

namespace {

// Contract and profile comparisons allow one step of the PD encoding (50 mV, 10 mA).
constexpr std::int64_t kVoltageSlackMv = 50;
constexpr std::int64_t kCurrentSlackMa = 10;
// Power Delivery object positions run from 1 to 7 in SPR and up to 13 in EPR.
constexpr int kMaxPdoPosition = 16;

// An adjustable (SPR AVS) supply's range: 9 V up to 20 V, with one current limit up to 15 V
// and another above; a source that stops at 15 V gives 0 for the upper one.
constexpr std::int64_t kAvsMinMv = 9000;
constexpr std::int64_t kAvsSplitMv = 15000;
constexpr std::int64_t kAvsMaxMv = 20000;

} // namespace

std::int64_t SourceCapability::milliwatts() const {
    return std::max(saturatingProduct(maxMv, maxMa), saturatingProduct(splitMv, belowSplitMa)) /
           1000;
}

bool SourceCapability::allows(std::int64_t mv, std::int64_t ma) const {
    const std::int64_t limit = splitMv > 0 && mv <= splitMv ? belowSplitMa : maxMa;
    return mv >= minMv - kVoltageSlackMv && mv <= maxMv + kVoltageSlackMv &&
           ma <= limit + kCurrentSlackMa;
}

std::vector<SourceCapability> readSourceCapabilities(const QString& pdPath) {
    std::vector<SourceCapability> caps;
    const QString dir = pdPath + QLatin1StringView("/source-capabilities");
    for (const QString& entry : listDirectory(dir)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            continue;
        }
        bool ok = false;
        const int position = entry.left(colon).toInt(&ok);
        if (!ok || position < 1 || position > kMaxPdoPosition) {
            continue;
        }
        const QString kind = entry.mid(colon + 1);
        const QString path = dir + QLatin1Char('/') + entry + QLatin1Char('/');
        const auto mv = [&](const char* file) {
            return positive(readWithUnit(path + QLatin1StringView(file), "mV"));
        };
        const auto ma = [&](const char* file) {
            return positive(readWithUnit(path + QLatin1StringView(file), "mA"));
        };
        SourceCapability cap;
        cap.position = position;
        std::optional<std::int64_t> minV, maxV, maxI;
        if (kind == QLatin1StringView("fixed_supply")) {
            cap.type = QStringLiteral("fixed");
            minV = maxV = mv("voltage");
            maxI = ma("maximum_current");
        } else if (kind == QLatin1StringView("variable_supply") ||
                   kind == QLatin1StringView("programmable_supply")) {
            cap.type = kind.startsWith(QLatin1Char('v')) ? QStringLiteral("variable")
                                                          : QStringLiteral("programmable");
            minV = mv("minimum_voltage");
            maxV = mv("maximum_voltage");
            maxI = ma("maximum_current");
        } else if (kind == QLatin1StringView("spr_adjustable_voltage_supply")) {
            cap.type = QStringLiteral("adjustable");
            const auto lower = ma("maximum_current_9V_to_15V");
            const auto upper = ma("maximum_current_15V_to_20V");
            if (lower && upper) {
                minV = kAvsMinMv;
                maxV = kAvsMaxMv;
                maxI = upper;
                cap.splitMv = kAvsSplitMv;
                cap.belowSplitMa = *lower;
            } else if (lower) {
                minV = kAvsMinMv;
                maxV = kAvsSplitMv; // a source that stops at 15 V
                maxI = lower;
            }
        } else if (kind == QLatin1StringView("battery")) {
            cap.type = QStringLiteral("battery");
            minV = mv("minimum_voltage");
            maxV = mv("maximum_voltage");
            const auto mw = positive(readWithUnit(path + QLatin1StringView("maximum_power"), "mW"));
            if (mw && maxV) {
                // the current its power allows at full voltage
                maxI = saturatingProduct(*mw, 1000) / *maxV;
            }
        }
        if (!maxV || !maxI || (minV && *minV > *maxV)) {
            continue; // an unknown kind, or values that did not read
        }
        cap.minMv = minV.value_or(*maxV);
        cap.maxMv = *maxV;
        cap.maxMa = *maxI;
        caps.push_back(cap);
    }
    std::sort(caps.begin(), caps.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    return caps;
}

} // namespace corvane::sysfs
