/*
 * Turns one row of columns into a complete model record. The start record and the picture mode
 * template come first, then one of two family setters fills the LUT page, the DICOM brightness
 * list and the picture mode luminances. Gamuts and calibration brightness come last and depend on
 * the columns alone, not on the family.
 */
#include "models/GenerationBuilders.h"
#include "models/ModelTemplateParts.h"

namespace app::models {
namespace {

std::vector<T_E_GAMUT_TYPE> secondGenerationGamutsOf(SecondGenerationGamuts gamuts)
{
    switch (gamuts) {
        case SecondGenerationGamuts::WideGamut:
            return wideGamutList();
        case SecondGenerationGamuts::P3D65:
            return standardGamutList(GAMUT_P3_D65);
        case SecondGenerationGamuts::Dci:
            return standardGamutList(GAMUT_DCI_P3);
        // Standard leaves the switch and gets the plain list below, as would a value outside the
        // enumerators. Without a default label, a compiler that checks switches can report an
        // enumerator added later.
        case SecondGenerationGamuts::Standard:
            break;
    }
    return standardGamutList();
}

std::vector<std::int32_t> secondGenerationBrightnessOf(SecondGenerationBrightness brightness)
{
    switch (brightness) {
        case SecondGenerationBrightness::Fine:
            return fineBrightnessList();
        case SecondGenerationBrightness::Bright:
            return brightBrightnessList();
        case SecondGenerationBrightness::Dicom:
            return dicomModelBrightnessList();
        case SecondGenerationBrightness::Office:
            // Office shares the final return with unknown values, in the same way as the gamut
            // switch above.
            break;
    }
    return officeBrightnessList();
}

// Gives sRGB and P3 D65 the same luminance from one column. The calibration mode is on the LUT
// page but has no entry in the luminance map, so a lookup there must expect a miss.
void setThreeDLutFamily(T_S_MONITOR_MODEL_INFORMATION& record, std::int32_t pictureModeBrightness)
{
    record.b3DLUTSupport = true;
    setLutPagePictureModes(record, {PICTUREMODE_CALIBRATION, PICTUREMODE_SRGB, PICTUREMODE_P3_D65},
                           PICTUREMODE_CALIBRATION);
    record.stBrightnessInfo.listDICOMBrightness = standardDicomBrightnessList();
    record.mapPictureModeBrightness = {{PICTUREMODE_SRGB, pictureModeBrightness},
                                       {PICTUREMODE_P3_D65, pictureModeBrightness}};
}

// Offers the two calibration slots in place of named modes, both with the same luminance. With
// DICOM, the same slots also serve the DICOM page, so the two pages cannot drift apart.
void setSlotFamily(T_S_MONITOR_MODEL_INFORMATION& record, bool hasDicom, std::int32_t pictureModeBrightness)
{
    const std::vector<T_E_PICTUREMODE> slots{PICTUREMODE_CALIBRATION_SLOT_1, PICTUREMODE_CALIBRATION_SLOT_2};
    setLutPagePictureModes(record, slots, PICTUREMODE_CALIBRATION_SLOT_1);
    record.bDicomSupport = hasDicom;
    if (hasDicom) {
        record.stDICOMPictureModeInfo = {slots, PICTUREMODE_CALIBRATION_SLOT_1};
        record.stBrightnessInfo.listDICOMBrightness = brightDicomBrightnessList();
    } else {
        // Replaces the whole page record, so no DICOM picture modes set earlier remain on a model
        // without DICOM support. The brightness list is still filled.
        record.stDICOMPictureModeInfo = T_S_MODEL_DICOM_PAGE_PICTURE_MODE_INFO{};
        record.stBrightnessInfo.listDICOMBrightness = standardDicomBrightnessList();
    }
    record.mapPictureModeBrightness = {{PICTUREMODE_CALIBRATION_SLOT_1, pictureModeBrightness},
                                       {PICTUREMODE_CALIBRATION_SLOT_2, pictureModeBrightness}};
}

}  // namespace

T_S_MONITOR_MODEL_INFORMATION buildSecondGenerationModel(std::string_view releaseYear,
                                                         const SecondGenerationColumns& columns)
{
    const bool isThreeDLut = columns.family == SecondGenerationFamily::ThreeDLut;
    T_S_MONITOR_MODEL_INFORMATION record = startModelDefinition(releaseYear);
    applyPictureModeTemplate(record, isThreeDLut);
    record.bIsAutoSchedulerSupported = columns.autoScheduler;
    record.bIsSupportedMeasuredValueOfReferenceSensor = columns.referenceSensor;

    if (isThreeDLut) {
        setThreeDLutFamily(record, columns.pictureModeBrightness);
    } else {
        // Every family other than ThreeDLut comes here; the comparison then turns DICOM on for
        // that one family alone.
        setSlotFamily(record, columns.family == SecondGenerationFamily::Dicom, columns.pictureModeBrightness);
    }

    record.stGamutInfo.listSupportedProfiles = secondGenerationGamutsOf(columns.gamuts);
    setDefaultGamuts(record, columns.defaultGamut);
    record.stBrightnessInfo.listBrightness = secondGenerationBrightnessOf(columns.brightness);
    // Copied as given, with no check against the list above, so the two brightness columns have to
    // be chosen together.
    record.stBrightnessInfo.iDefaultBrightness = columns.defaultBrightness;
    return record;
}

}  // namespace app::models
