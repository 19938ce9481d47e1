/*
 * Supplies the building blocks from which the generation templates assemble a capability record:
 * gamut and brightness lists returned by value, and functions that fill one part of a record in
 * place. A definition begins with startModelDefinition, which yields a clean record; the other
 * functions then write into it. applyPictureModeTemplate bundles several of them for the templates
 * built around picture modes. No state is kept between calls; the record passed in carries
 * everything.
 */
#include "models/ModelTemplateParts.h"

#include <array>

namespace app::models {

// GAMUT_NONE doubles as "no extra". The extra goes in before Manual, so Manual stays last:
// GAMUT_DCI_P3 gives codes 1, 3, 6, 7, 8, 9, 4, and no argument gives 1, 3, 6, 7, 8, 4.
std::vector<T_E_GAMUT_TYPE> standardGamutList(T_E_GAMUT_TYPE extra)
{
    std::vector<T_E_GAMUT_TYPE> gamuts{GAMUT_NATIVE, GAMUT_SRGB, GAMUT_SMPTE_C, GAMUT_EBU, GAMUT_REC709};
    if (extra != GAMUT_NONE) {
        gamuts.push_back(extra);
    }
    gamuts.push_back(GAMUT_MANUAL);
    return gamuts;
}

std::vector<T_E_GAMUT_TYPE> wideGamutList()
{
    return {GAMUT_NATIVE, GAMUT_SRGB, GAMUT_BT709, GAMUT_P3_D65, GAMUT_BT2020, GAMUT_MANUAL};
}

std::vector<std::int32_t> officeBrightnessList() { return {80, 120, 160, 180, 200, 1000}; }
std::vector<std::int32_t> fineBrightnessList() { return {40, 60, 80, 100, 120, 140, 160, 180, 200, 1000}; }
std::vector<std::int32_t> brightBrightnessList() { return {140, 180, 200, 300, 400, 1000}; }
std::vector<std::int32_t> dicomModelBrightnessList() { return {250, 300, 400, 500, 600, 1000}; }
// The two DICOM-tab lists hold real luminances only; they have no closing 1000 entry for Max.
std::vector<std::int32_t> standardDicomBrightnessList() { return {150, 160, 170, 180, 190, 200}; }
std::vector<std::int32_t> brightDicomBrightnessList() { return {250, 300, 400, 500}; }

// Starting from a new object matters because Reset() leaves some members untouched, such as the
// HDR durations and the knee rows; here those still hold their member defaults. The year is
// copied, so the record doesn't depend on the view's storage.
T_S_MONITOR_MODEL_INFORMATION startModelDefinition(std::string_view releaseYear)
{
    T_S_MONITOR_MODEL_INFORMATION record;
    record.Reset();
    record.strModelID.clear();
    record.strMonitorReleaseDate = std::string(releaseYear);
    return record;
}

// Each of the thirteen pointers must be set, since a std::string can't be assigned from null and a
// brace list that stops short leaves the rest null. The fields share one type, so two durations
// given in the wrong order still compile.
void setSdrDurations(T_S_MONITOR_MODEL_INFORMATION& record, const SdrDurations& durations)
{
    record.strMaxSimpleCalibrationTime = durations.simple;
    record.strMax1DCalibrationTime = durations.oneD;
    record.strMaxFast3DCalibrationTime = durations.fast3D;
    record.strMaxAccurate3DCalibrationTime = durations.accurate3D;
    record.strMaxDICOMCalibrationTime = durations.dicom;
    record.strMaxValidationBasicTime = durations.validationBasic;
    record.strMaxValidationISO12646Time = durations.validationIso12646;
    record.strMaxSimpleCalibrationTimeWithLUTProfile = durations.simpleWithLutProfile;
    record.strMaxDICOMCalibrationTimeWithLUTProfile = durations.dicomWithLutProfile;
    record.str1DMaxCalibrationTimeWithLUTProfile = durations.oneDWithLutProfile;
    record.str3DMaxCalibrationTimeWithLUTProfile = durations.threeDWithLutProfile;
    record.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile = durations.accurate3DWithLutProfile;
    record.str3DLUTFastMaxCalibrationTimeWithLUTProfile = durations.fast3DWithLutProfile;
}

void setHdrDurations(T_S_MONITOR_MODEL_INFORMATION& record, const HdrDurations& durations)
{
    record.strHDRPQCalibrationTime = durations.pq;
    record.strHDRHLGCalibrationTime = durations.hlg;
    record.strHDRPQCalibrationTimeWithLUTProfile = durations.pqWithLutProfile;
    record.strHDRHLGCalibrationTimeWithLUTProfile = durations.hlgWithLutProfile;
}

// One table feeds both loops, which keeps the list and the map in step. The list is appended to,
// not replaced: a second call on the same record would give sixteen entries, while emplace() would
// leave the map at eight.
void addContrastRatioOptions(T_S_MONITOR_MODEL_INFORMATION& record)
{
    struct Choice {
        T_E_CONTRAST_RATIO_OPTION option;
        std::int32_t whiteContrastRatio;
    };
    static constexpr std::array<Choice, 8> kChoices{{
        {CONTRAST_RATIO_MAXIMUM, 0},
        {CONTRAST_RATIO_1000, 1000},
        {CONTRAST_RATIO_500, 500},
        {CONTRAST_RATIO_400, 400},
        {CONTRAST_RATIO_300, 300},
        {CONTRAST_RATIO_200, 200},
        {CONTRAST_RATIO_100, 100},
        {CONTRAST_RATIO_MANUAL, 0},
    }};
    for (const Choice& choice : kChoices) {
        record.stContrastRatioInfo.listContrastRatio.push_back(choice.option);
    }
    for (const Choice& choice : kChoices) {
        record.stContrastRatioInfo.dWhiteContrastRatio.emplace(choice.option, choice.whiteContrastRatio);
    }
}

void addPeakBrightnessLevelCodes(T_S_MONITOR_MODEL_INFORMATION& record)
{
    T_S_PEAKBRIGHTNESS_INFO& peak = record.stPeakBrightnessInfo;
    peak.listNormalPeakBrightness = {PEAK_BRIGHTNESS_NORMAL, PEAK_BRIGHTNESS_HIGH, PEAK_BRIGHTNESS_EXTENDED_NORMAL,
                                     PEAK_BRIGHTNESS_EXTENDED_HIGH, PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH};
    // The map has one key more than the list above: PEAK_BRIGHTNESS_NONE isn't offered as a
    // choice, but looking it up still finds an entry.
    peak.dTargetPeakBrightness = {
        {PEAK_BRIGHTNESS_NORMAL, 0},
        {PEAK_BRIGHTNESS_HIGH, 1},
        {PEAK_BRIGHTNESS_EXTENDED_NORMAL, 256},
        {PEAK_BRIGHTNESS_EXTENDED_HIGH, 257},
        {PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH, 258},
        {PEAK_BRIGHTNESS_NONE, -1},
    };
}

void addKneeClipRows(T_S_MONITOR_MODEL_INFORMATION& record)
{
    // Levels and knee points pair up by position, so the two vectors of a row must stay equally
    // long. In the 400 row, content level 2000 is element 2 and its knee point is 60 percent.
    record.vectorKneeClipInfoHigh = {
        {{400, 1000, 2000, 4000, 10000}, {100.0f, 62.5f, 60.0f, 50.0f, 40.0f}},
        {{500, 1000, 2000, 4000, 10000}, {100.0f, 50.0f, 45.0f, 40.0f, 35.0f}},
        {{600, 1000, 2000, 4000, 10000}, {100.0f, 50.0f, 45.0f, 40.0f, 30.0f}},
    };
}

void setHdrPictureModes(T_S_MONITOR_MODEL_INFORMATION& record)
{
    record.stHDRPictureModeInfo.listHDRSupportedPictureModes = {PICTUREMODE_HDR_P3_D65_PQ, PICTUREMODE_HDR_BT2100_PQ};
    record.stHDRPictureModeInfo.eHDRDefaultPictureMode = PICTUREMODE_HDR_P3_D65_PQ;
}

void setLutPagePictureModes(T_S_MONITOR_MODEL_INFORMATION& record, const std::vector<T_E_PICTUREMODE>& modes,
                            T_E_PICTUREMODE defaultMode)
{
    record.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes = modes;
    record.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode = defaultMode;
    record.st3DLUTPictureModeInfo.list3DLUTSupportedPictureModes = modes;
    record.st3DLUTPictureModeInfo.e3DLUTDefaultPictureMode = defaultMode;
}

// Expects a record fresh from startModelDefinition, because the contrast-ratio choices are
// appended. Gamuts, brightness lists and the 1D LUT, 3D LUT and DICOM picture modes are not set
// here and remain for the caller.
void applyPictureModeTemplate(T_S_MONITOR_MODEL_INFORMATION& record, bool hasShorterOneDTier)
{
    record.bIsSelectPictureModeSupported = true;
    record.bIsScalerInternalPatternSupported = true;
    // The shorter tier takes five minutes off the simple and 1D durations, with and without LUT
    // profile: 25 instead of 30 minutes, and 35 instead of 40. The other durations are the same in
    // both tiers.
    const char* oneD = hasShorterOneDTier ? "00:25:00" : "00:30:00";
    const char* oneDWithLutProfile = hasShorterOneDTier ? "00:35:00" : "00:40:00";
    setSdrDurations(record, {oneD, oneD, "00:35:00", "02:00:02", "00:35:00", "00:15:00", "00:25:00",
                             oneDWithLutProfile, "00:45:00", oneDWithLutProfile, "02:10:00", "02:10:00", "00:40:00"});
    setHdrDurations(record, {"00:40:00", "00:30:00", "00:50:00", "00:40:00"});
    record.eMonitorChipType = 2;
    record.eCalibrationType = 2;
    record.eBackLightPanel = 31;
    record.e3DLUTUIType = 2;
    record.fSystemGamma = 0.0f;
    record.eSupportedHDRFeature = 0;
    setHdrPictureModes(record);
    record.stMaxCLLInfo.listMaxCLLValues = {500, 1000, 2000, 4000, 10000};
    addPeakBrightnessLevelCodes(record);
    addKneeClipRows(record);
    addContrastRatioOptions(record);
}

// Changes the defaults only; listSupportedProfiles has to be filled separately.
void setDefaultGamuts(T_S_MONITOR_MODEL_INFORMATION& record, T_E_GAMUT_TYPE defaultGamut)
{
    record.stGamutInfo.e1DLUTDefaultGamut = defaultGamut;
    record.stGamutInfo.e3DLUTDefaultGamut = defaultGamut;
    record.stGamutInfo.eHDRDefaultGamut = defaultGamut;
}

}  // namespace app::models
