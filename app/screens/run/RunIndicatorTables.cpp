/*
 * Maps a calibration mode and a flow step to the tick, caption and stage picture to show, and a
 * screen size to its layout constants. The tables are tied together by position: kLists cuts
 * kEntries into one slice per mode, and kFlowRows names entries by their index in kEntries.
 * Inserting or moving an entry therefore means changing both, as well as the two gamut-mapping
 * constants in the header.
 */
#include "screens/run/RunIndicatorTables.h"

namespace app::run {
namespace {

// The position is the entry number: DICOM holds 0 to 6, 1D LUT 7 to 13, 3D LUT 14 to 19 and HDR 20
// to 27. The last row of each slice is the result, which no flow step points to.
constexpr IndicatorEntryNames kEntries[kIndicatorEntries] = {
    {"m_objImgTickDICOMCheckMeter", "m_objLblDICOMCheckMeter", "T_STEP_CHECK_METER"},
    {"m_objImgTickDICOMGamutMapping", "m_objLblDICOMGamutMapping", "T_STEP_GAMUT_MAPPING"},
    {"m_objImgTickDICOMGrayBalance", "m_objLblDICOMGrayBalance", "T_STEP_GRAY_BALANCE"},
    {"m_objImgTickDICOMWhitePoint", "m_objLblDICOMWhitePoint", "T_STEP_WHITE_POINT"},
    {"m_objImgTickDICOMBrightness", "m_objLblDICOMBrightness", "T_STEP_BRIGHTNESS"},
    {"m_objImgTickDICOMCheckStatus", "m_objLblDICOMCheckStatus", "T_STEP_CHECK_STATUS"},
    {"m_objImgTickDICOMResult", "m_objLblDICOMResult", "T_RESULT"},
    {"m_objImgTick1DLUTCheckMeter", "m_objLbl1DLUTCheckMeter", "T_STEP_CHECK_METER"},
    {"m_objImgTick1DLUTGamutMapping", "m_objLbl1DLUTGamutMapping", "T_STEP_GAMUT_MAPPING"},
    {"m_objImgTick1DLUTGrayBalance", "m_objLbl1DLUTGrayBalance", "T_STEP_GRAY_BALANCE"},
    {"m_objImgTick1DLUTWhitePoint", "m_objLbl1DLUTWhitePoint", "T_STEP_WHITE_POINT"},
    {"m_objImgTick1DLUTBrightness", "m_objLbl1DLUTBrightness", "T_STEP_BRIGHTNESS"},
    {"m_objImgTick1DLUTCheckStatus", "m_objLbl1DLUTCheckStatus", "T_STEP_CHECK_STATUS"},
    {"m_objImgTick1DLUTResult", "m_objLbl1DLUTResult", "T_RESULT"},
    {"m_objImgTick3DLUTCheckMeter", "m_objLbl3DLUTCheckMeter", "T_STEP_CHECK_METER"},
    {"m_objImgTick3DLUTWhitePoint", "m_objLbl3DLUTWhitePoint", "T_STEP_WHITE_POINT"},
    {"m_objImgTick3DLUTBrightness", "m_objLbl3DLUTBrightness", "T_STEP_BRIGHTNESS"},
    {"m_objImgTick3DLUT3DLUTCalibration", "m_objLbl3DLUT3DLUTCalibration", "T_STEP_3DLUT_CALIBRATION"},
    {"m_objImgTick3DLUTCheckStatus", "m_objLbl3DLUTCheckStatus", "T_STEP_CHECK_STATUS"},
    {"m_objImgTick3DLUTResult", "m_objLbl3DLUTResult", "T_RESULT"},
    {"m_objImgTickHDRCheckMeter", "m_objLblHDRCheckMeter", "T_STEP_CHECK_METER"},
    {"m_objImgTickHDRGamutMapping", "m_objLblHDRGamutMapping", "T_STEP_GAMUT_MAPPING"},
    {"m_objImgTickHDRGrayBalance", "m_objLblHDRGrayBalance", "T_STEP_GRAY_BALANCE"},
    {"m_objImgTickHDRWhitePoint", "m_objLblHDRWhitePoint", "T_STEP_WHITE_POINT"},
    {"m_objImgTickHDRBrightness", "m_objLblHDRBrightness", "T_STEP_BRIGHTNESS"},
    {"m_objImgTickHDRCalibration", "m_objLblHDRCalibration", "T_STEP_HDR_CALIBRATION"},
    {"m_objImgTickHDRCheckStatus", "m_objLblHDRCheckStatus", "T_STEP_CHECK_STATUS"},
    {"m_objImgTickHDRResult", "m_objLblHDRResult", "T_RESULT"},
};

// Each pair is first entry and count, and each slice starts where the one before ends; the last,
// 20 + 8, gives the 28 of kIndicatorEntries.
constexpr IndicatorList kLists[] = {{0, 7}, {7, 7}, {14, 6}, {20, 8}};

// Flow steps 0..8: the stage picture and the entry in each mode's list (-1: not in it).
struct FlowRow {
    const char* picture;
    int entries[4];
};
// The row is the flow step and the column the mode minus one. Row 4 lights nothing but must stay,
// or steps 5 to 8 would read the wrong row.
constexpr FlowRow kFlowRows[] = {
    {nullptr, {0, 7, 14, 20}},
    {"Graybalance.gif", {2, 9, -1, 22}},
    {"WhitePoint.gif", {3, 10, 15, 23}},
    {"Brightness.gif", {4, 11, 16, 24}},
    {nullptr, {-1, -1, -1, -1}},
    {"GamutMapping.gif", {1, 8, -1, 21}},
    {"3D-LUT.gif", {-1, -1, 17, -1}},
    {"HDRCalibration.gif", {-1, -1, -1, 25}},
    {"CheckStatuc.gif", {5, 12, 18, 26}},
};

}  // namespace

// There is no range check: `entry` must lie between 0 and 27.
const IndicatorEntryNames& indicatorEntryNames(int entry) { return kEntries[entry]; }

std::optional<IndicatorList> indicatorList(std::int32_t calibrationMode) {
    if (calibrationMode < 1 || calibrationMode > 4) return std::nullopt;
    return kLists[calibrationMode - 1];
}

std::optional<FlowIndicator> flowIndicator(std::int32_t calibrationMode, std::int32_t flowStep) {
    if (calibrationMode < 1 || calibrationMode > 4 || flowStep < 0 || flowStep > 8) return std::nullopt;
    // For example, mode 4 and step 7 read the HDRCalibration row, column 3, and give entry 25, the
    // HDR calibration tick.
    const FlowRow& row = kFlowRows[flowStep];
    const int entry = row.entries[calibrationMode - 1];
    // A step outside the mode's list gives no indicator even if its row has a picture, as with
    // step 6 in mode 1.
    if (entry < 0) return std::nullopt;
    return FlowIndicator{row.picture, entry};
}

RunLayout runLayoutFor(int width, int height) {
    // The initialisers here fill RunLayout by position, and most are plain ints, so reordering its
    // members would swap values without a compile error.
    if ((width == 1024 && height == 768) || (width == 1366 && height == 768) || (width == 1280 && height == 720)) {
        return RunLayout{"1024_768", 4, 16, 440, 225, 225, 20, 96, 490, 32};
    }
    if (width == kWindowWidth && height == kWindowHeight) return RunLayout{"1024_738", 34, 34, 440, 225, 225, 20, 96, 490, 32};
    // Only this layout accepts a range of widths: 1025×846 takes it, while 1024×846 gets the
    // defaults.
    if (width > 1024 && width <= 1504 && height == 846) return RunLayout{"1504_846", 4, 16, 400, 300, 300, 20, 60, 600, 16};
    return RunLayout{};
}

}  // namespace app::run
