#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace app::report {

// The fixed pictures the charts and graphs draw over, by the names the program loads them by.
inline constexpr std::string_view kChartViewArtwork = "target_color_bg";
inline constexpr std::string_view kReportChartArtwork = "report_color_bg";
inline constexpr std::string_view kToneLinearArtwork = "report_graph1_1_bg";
inline constexpr std::string_view kToneDicomArtwork = "report_graph1_2_bg";

// Full scales of the HDR graph in cd/m2, each with its own picture.
inline constexpr std::array<std::int32_t, 9> kHdrFullScales{200, 300, 400, 500, 600, 700, 800, 900, 1000};

// "report_graph2_3_<full scale>_bg".
std::string hdrArtworkName(std::int32_t fullScale);

}  // namespace app::report
