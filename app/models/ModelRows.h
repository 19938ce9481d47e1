#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "models/ModelIdentification.h"
#include "models/MonitorModelInformation.h"

namespace app::models {

// The columns in which the models of one generation differ; everything else is
// the generation's template. Lists are chosen by name from the template's domain.

enum class FirstGenerationTiming { A, B, C, D };

enum class FirstGenerationGamuts {
    Standard,          // 1, 3, 6, 7, 8, 4
    StandardDci,       // 1, 3, 6, 7, 8, 9, 4
    SrgbOnly,          // 3
    AdobeRgb,          // 1, 2, 3, 4
    AdobeRgbDci,       // 1, 3, 2, 9, 4
    StandardNtsc,      // 1, 3, 6, 7, 8, 5, 4
    None,
};

enum class FirstGenerationBrightness {
    Office,        // 80 ... 200, default 180
    OfficeFrom100, // 100 ... 200, default 180
    Wide270,       // 80, 180 ... 270, default 180
    Wide300,       // 80, 180 ... 300, default 180
    Bright,        // 250 ... 600, default 500
    Bright120,     // 120, 200 ... 600, default 500
    Brightest,     // 180 ... 900, default 600
};

enum class DicomBrightness {
    None,
    Standard,    // 150 ... 200
    Bright,      // 250 ... 500
    Wide270,     // 120 ... 270
    Wide300,     // 120 ... 300
    Wide500,     // 120 ... 500
    Brightest,   // 200 ... 850
};

struct FirstGenerationColumns {
    bool dicom = false;
    bool editableBrightness = false;  // both brightness text fields
    FirstGenerationTiming timing = FirstGenerationTiming::A;
    std::int32_t chipType = 0;
    std::int32_t calibrationType = 0;
    std::int32_t backLightPanel = 0;
    std::int32_t threeDLutUiType = 1;
    FirstGenerationGamuts gamuts = FirstGenerationGamuts::Standard;
    T_E_GAMUT_TYPE defaultGamut = GAMUT_SRGB;
    T_E_GAMUT_TYPE default3DLutGamut = GAMUT_NONE;
    FirstGenerationBrightness brightness = FirstGenerationBrightness::Office;
    DicomBrightness dicomBrightness = DicomBrightness::None;
};

// Second generation: the family fixes 3D LUT and DICOM support, the duration
// tier, the picture-mode pages, the DICOM brightness list and which picture
// modes the brightness map holds.
enum class SecondGenerationFamily { ThreeDLut, Dicom, Other };

enum class SecondGenerationGamuts {
    WideGamut,   // 1, 3, 12, 14, 13, 4
    P3D65,       // 1, 3, 6, 7, 8, 14, 4
    Dci,         // 1, 3, 6, 7, 8, 9, 4
    Standard,    // 1, 3, 6, 7, 8, 4
};

enum class SecondGenerationBrightness {
    Fine,    // 40, 60 ... 200
    Office,  // 80 ... 200
    Bright,  // 140 ... 400
    Dicom,   // 250 ... 600
};

struct SecondGenerationColumns {
    SecondGenerationFamily family = SecondGenerationFamily::Other;
    bool autoScheduler = false;
    bool referenceSensor = false;
    SecondGenerationGamuts gamuts = SecondGenerationGamuts::P3D65;
    T_E_GAMUT_TYPE defaultGamut = GAMUT_SRGB;  // all three tabs
    SecondGenerationBrightness brightness = SecondGenerationBrightness::Office;
    std::int32_t defaultBrightness = 0;      // 0: left unset
    std::int32_t pictureModeBrightness = 0;  // the one value of the brightness map
};

struct ThirdGenerationColumns {
    bool peakBrightness = false;
    bool referenceSensor = false;
    std::int32_t backLightPanel = 31;
};

enum class LaterConfiguration {
    SlotSrgb,
    SlotP3,
    SlotBright,
    SlotBrightDci,
    SlotDicom,
    SlotDicomLate,
    ModeLutA,
    ModeLutB,
    ModeLutScheduled,
    ShortForm,
};

struct LaterGenerationColumns {
    LaterConfiguration configuration = LaterConfiguration::SlotSrgb;
};

using ModelColumns =
    std::variant<FirstGenerationColumns, SecondGenerationColumns, ThirdGenerationColumns, LaterGenerationColumns>;

// How the monitor manager finds the model (see ModelIdentificationKind). For a
// direct EDID name, `identifier` is the DDC/CI id its monitor reports, 0 when none is recorded.
struct ModelIdentificationColumn {
    ModelIdentificationKind kind = ModelIdentificationKind::None;
    std::uint16_t identifier = 0;
};

constexpr ModelIdentificationColumn byModelId(std::uint16_t modelId)
{
    return {ModelIdentificationKind::ModelId, modelId};
}
constexpr ModelIdentificationColumn byExtendedId(std::uint16_t extendedModelId)
{
    return {ModelIdentificationKind::ExtendedModelId, extendedModelId};
}
constexpr ModelIdentificationColumn byEdidName(std::uint16_t reportedModelId = 0)
{
    return {ModelIdentificationKind::DirectEdidName, reportedModelId};
}
constexpr ModelIdentificationColumn byProductLineName()
{
    return {ModelIdentificationKind::ProductLineName, 0};
}
constexpr ModelIdentificationColumn unidentified()
{
    return {ModelIdentificationKind::None, 0};
}

struct ModelRow {
    std::string_view modelKey;
    std::string_view releaseYear;
    ModelIdentificationColumn identification;
    std::int32_t scalerType = 0;  // scaler of the model's monitor
    ModelColumns columns;
};

// 1, 2, 3, or 4 for the later generation.
inline int generationOf(const ModelRow& row) { return static_cast<int>(row.columns.index()) + 1; }

// Every definition in sending order.
std::span<const ModelRow> catalogueModelRows();

}  // namespace app::models
