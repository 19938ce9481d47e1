/*
 * Formats run results as a plain text table with one line per run. Each run becomes a row of ready
 * strings, the column widths are taken from those strings, and the rows are then padded and
 * joined.
 */
#include "RunSummary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace driver {

namespace {

std::string twoDigits(long long value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

std::string formatDeltaE(const std::optional<double>& value) {
    // A value that is missing, infinite or NaN shows as a dash.
    if (!value || !std::isfinite(*value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value);
    return text;
}

constexpr std::size_t kColumns = 6;
using Row = std::array<std::string, kColumns>;

}  // namespace

std::string formatDuration(std::chrono::nanoseconds duration) {
    using namespace std::chrono;
    // Rounding comes before the unit is chosen, so 59.6 s becomes "1 min 00 s" and not "60 s".
    // Negative durations count as 0.
    const long long seconds = std::max<long long>(0, round<std::chrono::seconds>(duration).count());
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min " + twoDigits(seconds % 60) + " s";
    // From an hour up the seconds are rounded into whole minutes before hours are split off, so
    // 7170 s gives 120 minutes and "2 h 00 min", never "1 h 60 min".
    const long long minutes = (seconds + 30) / 60;
    return std::to_string(minutes / 60) + " h " + twoDigits(minutes % 60) + " min";
}

std::string formatRunTable(const std::vector<RunSummary>& runs) {
    // The headings are an ordinary first row, so they count towards the widths and a table without
    // runs still has its heading line.
    std::vector<Row> rows{{"run", "status", "readings", "real-time duration", "mean dE2000", "max dE2000"}};
    for (const RunSummary& run : runs) {
        rows.push_back({run.run, run.status ? std::to_string(*run.status) : "-", std::to_string(run.readings),
                        formatDuration(run.realTime), formatDeltaE(run.meanDeltaE2000),
                        formatDeltaE(run.maxDeltaE2000)});
    }
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < kColumns; ++column) {
            line += row[column];
            // Padding is the column's width plus a gap of 3; the last column gets none, which
            // keeps trailing spaces off the lines.
            if (column + 1 < kColumns) line += std::string(widths[column] - row[column].size() + 3, ' ');
        }
        table += line + "\n";
    }
    return table;
}

}  // namespace driver
