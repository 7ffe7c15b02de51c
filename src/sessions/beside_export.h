#pragma once

#include "sessions/battery_health.h"
#include "sessions/battery_stretch.h"
#include "sessions/session_export.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace corvane {

// Taking the files beside the history out of the program, as CSV (one row per record, a
// figure that was not reported or measured an empty field, never 0) or in the file's own
// JSON form.

// date_utc, reason, manufacturer, model, serial, full_wh, design_wh, health_percent,
// cycle_count, measured_full_wh, charge_id
QByteArray healthCsv(const std::vector<HealthEntry>& entries);
// stretch_id, start_utc, end_utc, start_percent, end_percent, percent_used, observed_s,
// measured_s, drawn_wh, average_w, peak_w, full_battery_runtime_s
QByteArray stretchesCsv(const std::vector<BatteryStretch>& stretches);

std::optional<QByteArray> healthExport(const std::vector<HealthEntry>& entries,
                                       ExportFormat format);
std::optional<QByteArray> stretchesExport(const std::vector<BatteryStretch>& stretches,
                                          ExportFormat format);

} // namespace corvane
