/*
 * Builds the record of a third-generation model, in which nearly everything is fixed. The columns
 * decide just peak brightness support, reference sensor support and the backlight panel; the
 * remaining values are the same for each model built here. Feature flags are set first, then
 * durations, type codes, gamuts, brightness, HDR data and picture modes.
 */
#include "models/GenerationBuilders.h"
#include "models/ModelTemplateParts.h"

namespace app::models {

T_S_MONITOR_MODEL_INFORMATION buildThirdGenerationModel(std::string_view releaseYear,
                                                        const ThirdGenerationColumns& columns)
{
    T_S_MONITOR_MODEL_INFORMATION record = startModelDefinition(releaseYear);
    record.bDicomSupport = false;
    record.b3DLUTSupport = true;
    record.bIsSelectPictureModeSupported = true;
    record.bIsScalerInternalPatternSupported = true;
    record.bIsHDRCalibrationSupported = true;
    // Only this flag follows the column. The peak brightness list and targets below are filled
    // even when it is false, so code that asks whether the feature exists must test the flag and
    // not look for an empty list.
    record.bIsPeakBrightnessSupported = columns.peakBrightness;
    record.bIsGammaSelectionSupportedInCalibrationTab = true;
    record.bGammaSelectionSupportedIn3DLUTTab = true;
    record.bIsAutoSchedulerSupported = true;
    record.bIsEnableBrightnessTextBoxCalibrationTab = true;
    record.bIsEnableBrightnessTextBox3DLUTTab = true;
    record.bIsEnableWhitepointTextBoxCalibrationTab = true;
    record.bIsEnableWhitepointTextBox3DLUTTab = true;
    record.bIsSupportedMeasuredValueOfReferenceSensor = columns.referenceSensor;
    record.bIsSelectKneePointSupported = true;

    // The durations carry no labels and are matched by position, so inserting or dropping one
    // would shift those after it.
    setSdrDurations(record, {"00:25:00", "00:25:00", "00:35:00", "02:00:02", "00:35:00", "00:15:00", "00:25:00",
                             "00:35:00", "00:45:00", "00:35:00", "02:10:00", "02:10:00", "00:40:00"});
    setHdrDurations(record, {"00:45:00", "00:45:00", "00:55:00", "00:55:00"});

    record.eMonitorChipType = 2;
    record.eCalibrationType = 2;
    record.eBackLightPanel = columns.backLightPanel;
    record.e3DLUTUIType = 2;

    // Uses the BT709 and BT2020 codes, not REC709 and REC2020. The choice has an effect: in the
    // standard gamuts BT709 brings a target luminance of 80, while REC709 brings 0.
    record.stGamutInfo.listSupportedProfiles = {GAMUT_NATIVE,     GAMUT_SRGB,   GAMUT_BT709, GAMUT_P3_D65,
                                                GAMUT_ADOBE_RGB, GAMUT_BT2020, GAMUT_MANUAL};
    setDefaultGamuts(record, GAMUT_P3_D65);
    record.stBrightnessInfo.listBrightness = fineBrightnessList();
    record.stBrightnessInfo.iDefaultBrightness = 100;

    // Luminances here, not level codes: the HDR target of each choice.
    record.stPeakBrightnessInfo.listNormalPeakBrightness = {PEAK_BRIGHTNESS_NORMAL, PEAK_BRIGHTNESS_HIGH,
                                                            PEAK_BRIGHTNESS_EXTENDED_NORMAL,
                                                            PEAK_BRIGHTNESS_EXTENDED_HIGH,
                                                            PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH};
    // levelTarget reads this map, so the extended very high option yields 600. The NONE entry
    // gives 0, the same answer as a missing key, and is not among the choices listed above.
    record.stPeakBrightnessInfo.dTargetPeakBrightness = {
        {PEAK_BRIGHTNESS_NORMAL, 400},         {PEAK_BRIGHTNESS_HIGH, 500},
        {PEAK_BRIGHTNESS_EXTENDED_NORMAL, 400}, {PEAK_BRIGHTNESS_EXTENDED_HIGH, 500},
        {PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH, 600}, {PEAK_BRIGHTNESS_NONE, 0},
    };

    setLutPagePictureModes(record,
                           {PICTUREMODE_CALIBRATION, PICTUREMODE_P3_D65, PICTUREMODE_ADOBE_RGB, PICTUREMODE_SRGB,
                            PICTUREMODE_BT2020, PICTUREMODE_BT709},
                           PICTUREMODE_CALIBRATION);
    setHdrPictureModes(record);
    // The levels in PeakBrightnessLevels.h refer to rows 0 to 2 of a model's knee and clip table,
    // so a model that offers these levels needs its rows filled.
    addKneeClipRows(record);
    record.vectorGammaOptions = {GAMMA_OPTION_POWER, GAMMA_OPTION_SRGB, GAMMA_OPTION_BT1886};
    record.fSystemGamma = 100.0f;
    record.nMaxPeakBrigntness = 400;
    record.eSupportedHDRFeature = 3;
    // Five of the six LUT page modes have a fixed luminance; the calibration mode has none, so a
    // lookup for it finds no entry.
    record.mapPictureModeBrightness = {{PICTUREMODE_SRGB, 80},
                                       {PICTUREMODE_BT709, 100},
                                       {PICTUREMODE_P3_D65, 48},
                                       {PICTUREMODE_ADOBE_RGB, 160},
                                       {PICTUREMODE_BT2020, 100}};
    addContrastRatioOptions(record);
    return record;
}

}  // namespace app::models
