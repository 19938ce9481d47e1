/*
 * One constant table links picture-mode codes, labels and gamuts, and the lookups in both
 * directions read it. Lookups by code index the table directly, while lookups by label scan it and
 * build each row's shown text through tableLabel. Code 0 stands for no picture mode and has no
 * row.
 */
#include "engine/values/PictureModeTable.h"

#include <array>

#include "engine/values/LocalizedText.h"

namespace app::values {
namespace {

constexpr std::int32_t kLastPictureMode = 13;

struct PictureModeRow {
    std::int32_t code;
    const char* label;
    bool isLocalized;
    std::int32_t gamut;  // 0: the model's default gamut
};

// Rows must stay in code order without gaps, because pictureModeRowOf takes code - 1 as the index:
// code 4 reads index 3, the P3-D65 row.
constexpr std::array<PictureModeRow, kLastPictureMode> kPictureModes = {{
    {1, "T_CALIBRATION_FOR_PICTUREMODE", true, 0},
    {2, "REC2020", false, 10},
    {3, "REC709", false, 8},
    {4, "P3-D65", false, 14},
    {5, "(HDR) P3-D65 PQ", false, 14},
    {6, "(HDR) BT.2100 PQ", false, 13},
    {7, "BT.2100 HLG", false, 13},
    {8, "AdobeRGB", false, 2},
    {9, "sRGB", false, 3},
    {10, "BT.2020", false, 13},
    {11, "BT.709", false, 12},
    {12, "T_PICTUREMODE_CALIBRATION_1", true, 0},
    {13, "T_PICTUREMODE_CALIBRATION_2", true, 0},
}};

const PictureModeRow* pictureModeRowOf(std::int32_t pictureMode) {
    if (pictureMode < 1 || pictureMode > kLastPictureMode) return nullptr;
    return &kPictureModes[static_cast<std::size_t>(pictureMode - 1)];
}

}  // namespace

QString findStringForPictureMode(std::int32_t pictureMode) {
    const PictureModeRow* row = pictureModeRowOf(pictureMode);
    return row == nullptr ? QStringLiteral("None") : tableLabel(row->label, row->isLocalized);
}

std::int32_t findPictureModeForString(const QString& label) {
    for (const PictureModeRow& row : kPictureModes) {
        // Localised rows match only in the language now in use, so a label kept from another
        // language can give 0.
        if (tableLabel(row.label, row.isLocalized) == label) return row.code;
    }
    return 0;
}

std::int32_t findPictureModeForInt(std::int64_t value) {
    // The test is done in 64 bits before narrowing, so 4294967297 gives 0 and does not wrap to 1.
    return value >= 0 && value <= kLastPictureMode ? static_cast<std::int32_t>(value) : 0;
}

std::int32_t findPictureModeTypeByName(const QString& label) {
    return label.isEmpty() ? 0 : findPictureModeForString(label);
}

std::int32_t findGamutForPictureMode(std::int32_t pictureMode, const ModelDefaultGamuts& model) {
    const PictureModeRow* row = pictureModeRowOf(pictureMode);
    if (row == nullptr) return 0;
    // Mode 8 returns its own gamut 2, while mode 12 has 0 here and goes on to the model's default.
    if (row->gamut != 0) return row->gamut;
    return model.is3DLUTSupportedMonitor ? model.e3DLUTDefaultGamut : model.e1DLUTDefaultGamut;
}

}  // namespace app::values
