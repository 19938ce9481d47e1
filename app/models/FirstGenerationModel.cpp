/*
 * Expands a compact row of columns into a full monitor record of the first generation. Helper
 * functions turn the enum columns for timing, gamuts and brightness into the lists they stand for,
 * and buildFirstGenerationModel puts these and the directly copied columns into one record. The
 * helpers keep no state, so each call builds fresh lists that the record then owns.
 */
#include "models/GenerationBuilders.h"
#include "models/ModelTemplateParts.h"

namespace app::models {
namespace {

// The thirteen texts are matched to SdrDurations by position, so their order must follow its
// members. The sets share many values: C differs from B only in the first, second, eighth and
// tenth.
SdrDurations durationsOf(FirstGenerationTiming timing)
{
    switch (timing) {
        case FirstGenerationTiming::B:
            return {"00:30:00", "00:30:00", "00:30:00", "02:00:00", "00:35:00", "00:10:00", "00:20:00",
                    "00:40:00", "00:45:00", "00:40:00", "02:10:00", "02:10:00", "00:40:00"};
        case FirstGenerationTiming::C:
            return {"00:25:00", "00:25:00", "00:30:00", "02:00:00", "00:35:00", "00:10:00", "00:20:00",
                    "00:35:00", "00:45:00", "00:35:00", "02:10:00", "02:10:00", "00:40:00"};
        case FirstGenerationTiming::D:
            return {"00:25:00", "00:25:00", "00:35:00", "02:00:02", "00:35:00", "00:15:00", "00:25:00",
                    "00:35:00", "00:45:00", "00:35:00", "02:10:00", "02:10:00", "00:40:00"};
        // A leaves the switch and takes the set below, which also serves any value without a case.
        // With no default label, a compiler that warns about switches can point out a newly added
        // enumerator.
        case FirstGenerationTiming::A:
            break;
    }
    return {"00:20:00", "00:20:00", "00:30:00", "02:00:00", "00:30:00", "00:10:00", "00:20:00",
            "00:30:00", "00:40:00", "00:30:00", "02:10:00", "02:10:00", "00:40:00"};
}

// Gives the selectable gamuts in list order, which differs between sets: AdobeRgb puts Adobe RGB
// before sRGB, AdobeRgbDci after it. None gives an empty list. The default gamuts are not derived
// from this list but come from columns of their own.
std::vector<T_E_GAMUT_TYPE> firstGenerationGamutsOf(FirstGenerationGamuts gamuts)
{
    switch (gamuts) {
        case FirstGenerationGamuts::Standard:
            return standardGamutList();
        case FirstGenerationGamuts::StandardDci:
            return standardGamutList(GAMUT_DCI_P3);
        case FirstGenerationGamuts::SrgbOnly:
            return {GAMUT_SRGB};
        case FirstGenerationGamuts::AdobeRgb:
            return {GAMUT_NATIVE, GAMUT_ADOBE_RGB, GAMUT_SRGB, GAMUT_MANUAL};
        case FirstGenerationGamuts::AdobeRgbDci:
            return {GAMUT_NATIVE, GAMUT_SRGB, GAMUT_ADOBE_RGB, GAMUT_DCI_P3, GAMUT_MANUAL};
        case FirstGenerationGamuts::StandardNtsc:
            return standardGamutList(GAMUT_NTSC);
        case FirstGenerationGamuts::None:
            break;
    }
    return {};
}

// Keeps a brightness list together with its default, so that one column selects both. In each list
// spelled out below, the default is one of the entries.
struct BrightnessChoices {
    std::vector<std::int32_t> list;
    std::int32_t defaultBrightness;
};

BrightnessChoices firstGenerationBrightnessOf(FirstGenerationBrightness brightness)
{
    switch (brightness) {
        case FirstGenerationBrightness::OfficeFrom100:
            return {{100, 120, 160, 180, 200, 1000}, 180};
        case FirstGenerationBrightness::Wide270:
            return {{80, 180, 200, 250, 270, 1000}, 180};
        case FirstGenerationBrightness::Wide300:
            return {{80, 180, 200, 250, 280, 300, 1000}, 180};
        case FirstGenerationBrightness::Bright:
            return {dicomModelBrightnessList(), 500};
        case FirstGenerationBrightness::Bright120:
            return {{120, 200, 300, 400, 500, 600, 1000}, 500};
        case FirstGenerationBrightness::Brightest:
            return {{180, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 600};
        case FirstGenerationBrightness::Office:
            break;
    }
    // Office ends here, as does any value without a case, so the list is never left empty by a
    // missing case.
    return {officeBrightnessList(), 180};
}

// Chosen by a column separate from the normal brightness and from the dicom flag, so the list is
// filled as the row says even when the flag is off. None gives an empty list.
std::vector<std::int32_t> dicomBrightnessOf(DicomBrightness brightness)
{
    switch (brightness) {
        case DicomBrightness::Standard:
            return standardDicomBrightnessList();
        case DicomBrightness::Bright:
            return brightDicomBrightnessList();
        case DicomBrightness::Wide270:
            return {120, 150, 170, 190, 210, 230, 250, 270};
        case DicomBrightness::Wide300:
            return {120, 150, 170, 190, 210, 230, 250, 270, 300};
        case DicomBrightness::Wide500:
            return {120, 150, 200, 250, 300, 350, 400, 450, 500};
        case DicomBrightness::Brightest:
            return {200, 300, 400, 500, 600, 700, 800, 850};
        case DicomBrightness::None:
            break;
    }
    return {};
}

}  // namespace

T_S_MONITOR_MODEL_INFORMATION buildFirstGenerationModel(std::string_view releaseYear,
                                                        const FirstGenerationColumns& columns)
{
    // This comes first because the lines below overwrite parts of the record it returns; whatever
    // they leave alone keeps its starting value.
    T_S_MONITOR_MODEL_INFORMATION record = startModelDefinition(releaseYear);
    record.bDicomSupport = columns.dicom;
    // One column drives both text boxes, so a row cannot make brightness editable on just one of
    // the two tabs.
    record.bIsEnableBrightnessTextBoxCalibrationTab = columns.editableBrightness;
    record.bIsEnableBrightnessTextBoxDICOMTab = columns.editableBrightness;
    record.bIsSupportedMeasuredValueOfReferenceSensor = false;
    setSdrDurations(record, durationsOf(columns.timing));

    record.eMonitorChipType = columns.chipType;
    record.eCalibrationType = columns.calibrationType;
    record.eBackLightPanel = columns.backLightPanel;
    record.e3DLUTUIType = columns.threeDLutUiType;

    record.stGamutInfo.listSupportedProfiles = firstGenerationGamutsOf(columns.gamuts);
    // The 1D and 3D LUT defaults have a column each and may differ.
    record.stGamutInfo.e1DLUTDefaultGamut = columns.defaultGamut;
    record.stGamutInfo.e3DLUTDefaultGamut = columns.default3DLutGamut;

    BrightnessChoices brightness = firstGenerationBrightnessOf(columns.brightness);
    // Only the list is moved out, so the default can still be read from the same object on the
    // next line.
    record.stBrightnessInfo.listBrightness = std::move(brightness.list);
    record.stBrightnessInfo.iDefaultBrightness = brightness.defaultBrightness;
    record.stBrightnessInfo.listDICOMBrightness = dicomBrightnessOf(columns.dicomBrightness);

    addContrastRatioOptions(record);
    return record;
}

}  // namespace app::models
