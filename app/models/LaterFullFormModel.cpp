/*
 * Builds the records of the later generation's full-form models from a table with one row per
 * configuration. buildLaterFullFormModel finds the row, starts a record, applies the picture-mode
 * template and then writes the row's values over it, so the template must come before those
 * assignments. The table is created on first use and then shared, unchanged, by all calls.
 */
#include "models/GenerationBuilders.h"
#include "models/ModelTemplateParts.h"

#include <utility>

namespace app::models {
namespace {

// Selects the template variant as well as the picture modes of the LUT page: the two calibration
// slots, or the calibration, sRGB and P3-D65 modes.
enum class PageModes { Slots, ModeLut };

// What distinguishes one full-form configuration from another.
struct FullFormConfiguration {
    // The search key; it must be unique, as the first matching row is taken.
    LaterConfiguration configuration;
    // Rows fill these members by position. The three flags stand side by side, so swapping two of
    // them would still compile and quietly change every row.
    bool dicom;
    bool threeDLut;
    // One flag for two record fields, the automatic scheduler and the reference sensor's measured
    // value.
    bool schedulerAndReferenceSensor;
    std::vector<T_E_GAMUT_TYPE> gamuts;
    T_E_GAMUT_TYPE defaultGamut;
    std::vector<std::int32_t> brightness;
    std::int32_t defaultBrightness;
    std::vector<std::int32_t> dicomBrightness;
    PageModes pageModes;
    // Brightness values to enter in the record for single picture modes; a mode not listed gets no
    // entry from here.
    std::vector<std::pair<T_E_PICTUREMODE, std::int32_t>> pictureModeBrightness;
};

const std::vector<FullFormConfiguration>& fullFormConfigurations()
{
    const std::vector<T_E_GAMUT_TYPE> slotP3 = standardGamutList(GAMUT_P3_D65);
    const std::vector<T_E_GAMUT_TYPE> slotDci = standardGamutList(GAMUT_DCI_P3);
    const std::vector<T_E_GAMUT_TYPE> standard = standardGamutList();
    const std::vector<T_E_GAMUT_TYPE> wide = wideGamutList();
    const std::vector<std::int32_t> office = officeBrightnessList();
    const std::vector<std::int32_t> bright = brightBrightnessList();
    const std::vector<std::int32_t> dicom = dicomModelBrightnessList();
    const std::vector<std::int32_t> fine = fineBrightnessList();
    const std::vector<std::int32_t> standardDicom = standardDicomBrightnessList();
    const std::vector<std::int32_t> brightDicom = brightDicomBrightnessList();
    constexpr auto slot1 = PICTUREMODE_CALIBRATION_SLOT_1;
    constexpr auto slot2 = PICTUREMODE_CALIBRATION_SLOT_2;

    using enum LaterConfiguration;
    // Static, so the references handed out stay valid until the program ends. Several rows differ
    // in one point only: SlotBrightDci from SlotBright in its gamut list, SlotDicomLate from
    // SlotDicom in lacking a slot 2 brightness, ModeLutB from ModeLutA in having a
    // PICTUREMODE_CALIBRATION brightness, and ModeLutScheduled from ModeLutB in its last flag.
    static const std::vector<FullFormConfiguration> configurations{
        {SlotSrgb, false, false, false, slotP3, GAMUT_SRGB, office, 100, standardDicom, PageModes::Slots,
         {{slot1, 100}, {slot2, 100}}},
        {SlotP3, false, false, false, slotP3, GAMUT_P3_D65, office, 100, standardDicom, PageModes::Slots,
         {{slot1, 100}}},
        {SlotBright, false, false, false, slotP3, GAMUT_SRGB, bright, 180, standardDicom, PageModes::Slots,
         {{slot1, 180}}},
        {SlotBrightDci, false, false, false, slotDci, GAMUT_SRGB, bright, 180, standardDicom, PageModes::Slots,
         {{slot1, 180}}},
        {SlotDicom, true, false, false, standard, GAMUT_SRGB, dicom, 500, brightDicom, PageModes::Slots,
         {{slot1, 500}, {slot2, 500}}},
        {SlotDicomLate, true, false, false, standard, GAMUT_SRGB, dicom, 500, brightDicom, PageModes::Slots,
         {{slot1, 500}}},
        {ModeLutA, false, true, false, wide, GAMUT_P3_D65, fine, 100, standardDicom, PageModes::ModeLut,
         {{PICTUREMODE_SRGB, 100}, {PICTUREMODE_P3_D65, 100}}},
        {ModeLutB, false, true, false, wide, GAMUT_P3_D65, fine, 100, standardDicom, PageModes::ModeLut,
         {{PICTUREMODE_CALIBRATION, 100}, {PICTUREMODE_SRGB, 100}, {PICTUREMODE_P3_D65, 100}}},
        {ModeLutScheduled, false, true, true, wide, GAMUT_P3_D65, fine, 100, standardDicom, PageModes::ModeLut,
         {{PICTUREMODE_CALIBRATION, 100}, {PICTUREMODE_SRGB, 100}, {PICTUREMODE_P3_D65, 100}}},
    };
    return configurations;
}

// Every configuration but ShortForm has a row above; ShortForm has a builder of its own.
const FullFormConfiguration& configurationOf(LaterConfiguration configuration)
{
    for (const FullFormConfiguration& candidate : fullFormConfigurations()) {
        if (candidate.configuration == configuration) {
            return candidate;
        }
    }
    // A configuration without a row gets the first one, SlotSrgb, so the order of the table
    // matters here and the returned reference always has a target.
    return fullFormConfigurations().front();
}

}  // namespace

T_S_MONITOR_MODEL_INFORMATION buildLaterFullFormModel(std::string_view releaseYear, LaterConfiguration configuration)
{
    // A reference into the shared table; the assignments below copy its lists, so the record can
    // be changed later without touching the table.
    const FullFormConfiguration& values = configurationOf(configuration);
    T_S_MONITOR_MODEL_INFORMATION record = startModelDefinition(releaseYear);
    applyPictureModeTemplate(record, values.pageModes == PageModes::ModeLut);
    record.bDicomSupport = values.dicom;
    record.b3DLUTSupport = values.threeDLut;
    record.bIsAutoSchedulerSupported = values.schedulerAndReferenceSensor;
    record.bIsSupportedMeasuredValueOfReferenceSensor = values.schedulerAndReferenceSensor;

    record.stGamutInfo.listSupportedProfiles = values.gamuts;
    setDefaultGamuts(record, values.defaultGamut);
    record.stBrightnessInfo.listBrightness = values.brightness;
    record.stBrightnessInfo.iDefaultBrightness = values.defaultBrightness;
    // Filled for each configuration, including those whose dicom flag is false.
    record.stBrightnessInfo.listDICOMBrightness = values.dicomBrightness;

    if (values.pageModes == PageModes::ModeLut) {
        setLutPagePictureModes(record, {PICTUREMODE_CALIBRATION, PICTUREMODE_SRGB, PICTUREMODE_P3_D65},
                               PICTUREMODE_CALIBRATION);
    } else {
        // Both slots are offered even where the row gives a brightness for slot 1 alone, as SlotP3
        // does.
        setLutPagePictureModes(record, {PICTUREMODE_CALIBRATION_SLOT_1, PICTUREMODE_CALIBRATION_SLOT_2},
                               PICTUREMODE_CALIBRATION_SLOT_1);
    }
    if (values.dicom) {
        record.stDICOMPictureModeInfo = {{PICTUREMODE_CALIBRATION_SLOT_1, PICTUREMODE_CALIBRATION_SLOT_2},
                                         PICTUREMODE_CALIBRATION_SLOT_1};
    } else {
        // Assigning an empty value clears whatever the earlier steps may have put there for a
        // model without DICOM support.
        record.stDICOMPictureModeInfo = T_S_MODEL_DICOM_PAGE_PICTURE_MODE_INFO{};
    }
    // SlotSrgb adds 100 for both slots, while SlotBright adds 180 for slot 1 only.
    for (const auto& [pictureMode, brightness] : values.pictureModeBrightness) {
        record.mapPictureModeBrightness.emplace(pictureMode, brightness);
    }
    return record;
}

}  // namespace app::models
