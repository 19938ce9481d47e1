#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

// The run screen's step indicator (four lists of tick and caption, one per
// calibration mode, 28 entries in all) and its layouts by screen size.
namespace app::run {

inline constexpr int kIndicatorEntries = 28;

// An entry's tick mark and caption object names.
struct IndicatorEntryNames {
    const char* tick;
    const char* caption;
    const char* captionKey;
};
const IndicatorEntryNames& indicatorEntryNames(int entry);
// The first entry and the entry count of a calibration mode's list (1 DICOM,
// 2 1D LUT, 3 3D LUT, 4 HDR); none for another mode.
struct IndicatorList {
    int first = 0;
    int count = 0;
};
std::optional<IndicatorList> indicatorList(std::int32_t calibrationMode);
// The gamut-mapping rows of the DICOM and the 1D LUT lists.
inline constexpr int kDICOMGamutMappingEntry = 1;
inline constexpr int k1DLUTGamutMappingEntry = 8;

// What a flow step lights: its stage picture (none for the check-meter step)
// and its entry; none when the step is not in the mode's list.
struct FlowIndicator {
    const char* stagePicture = nullptr;
    int entry = 0;
};
std::optional<FlowIndicator> flowIndicator(std::int32_t calibrationMode, std::int32_t flowStep);

// The caption colour of a reached step.
inline constexpr int kReachedCaptionRed = 215;
inline constexpr int kReachedCaptionGreen = 221;
inline constexpr int kReachedCaptionBlue = 222;

// The calibration run screen's layout constants (points) for a screen size.
struct RunLayout {
    const char* name = "default";
    int bottomCalibrationData = 56;
    int bottomNextData = 56;
    int heightColorPatchAlgoUpdateView = 480;
    int imageViewWidth = 400;
    int imageViewHeight = 400;
    int trailingNextButton = 40;
    int widthNextButton = 96;
    int widthTargetDataView = 600;
    int leadingStepLists = 62;  // each of the four lists

    // Names compare by their text: one literal can sit at more than one address.
    bool operator==(const RunLayout& other) const {
        const auto fields = [](const RunLayout& l) {
            return std::tuple(std::string_view(l.name), l.bottomCalibrationData, l.bottomNextData,
                              l.heightColorPatchAlgoUpdateView, l.imageViewWidth, l.imageViewHeight,
                              l.trailingNextButton, l.widthNextButton, l.widthTargetDataView, l.leadingStepLists);
        };
        return fields(*this) == fields(other);
    }
};
// 1024×768, 1366×768 and 1280×720 take "1024_768"; 1024×738 "1024_738"; a
// width above 1024 up to 1504 at a height of 846 "1504_846"; any other size
// the defaults. A window that is not full screen is laid out as 1024×738.
RunLayout runLayoutFor(int width, int height);
inline constexpr int kWindowWidth = 1024;
inline constexpr int kWindowHeight = 738;

}  // namespace app::run
