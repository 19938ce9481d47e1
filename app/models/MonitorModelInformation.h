#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app::models {

// Gamut codes of the catalogue and the screens. 11 ("Custom") has no stored record.
enum T_E_GAMUT_TYPE : std::int32_t {
    GAMUT_NONE = 0,
    GAMUT_NATIVE = 1,
    GAMUT_ADOBE_RGB = 2,
    GAMUT_SRGB = 3,
    GAMUT_MANUAL = 4,
    GAMUT_NTSC = 5,
    GAMUT_SMPTE_C = 6,
    GAMUT_EBU = 7,
    GAMUT_REC709 = 8,
    GAMUT_DCI_P3 = 9,
    GAMUT_REC2020 = 10,
    GAMUT_CUSTOM = 11,
    GAMUT_BT709 = 12,
    GAMUT_BT2020 = 13,
    GAMUT_P3_D65 = 14,
};

// Picture modes a monitor can be calibrated in.
enum T_E_PICTUREMODE : std::int32_t {
    PICTUREMODE_NONE = 0,
    PICTUREMODE_CALIBRATION = 1,
    PICTUREMODE_REC2020 = 2,
    PICTUREMODE_REC709 = 3,
    PICTUREMODE_P3_D65 = 4,
    PICTUREMODE_HDR_P3_D65_PQ = 5,
    PICTUREMODE_HDR_BT2100_PQ = 6,
    PICTUREMODE_BT2100_HLG = 7,
    PICTUREMODE_ADOBE_RGB = 8,
    PICTUREMODE_SRGB = 9,
    PICTUREMODE_BT2020 = 10,
    PICTUREMODE_BT709 = 11,
    PICTUREMODE_CALIBRATION_SLOT_1 = 12,
    PICTUREMODE_CALIBRATION_SLOT_2 = 13,
};

enum T_E_CONTRAST_RATIO_OPTION : std::int32_t {
    CONTRAST_RATIO_MAXIMUM = 0,
    CONTRAST_RATIO_1000 = 1,
    CONTRAST_RATIO_500 = 2,
    CONTRAST_RATIO_400 = 3,
    CONTRAST_RATIO_300 = 4,
    CONTRAST_RATIO_200 = 5,
    CONTRAST_RATIO_100 = 6,
    CONTRAST_RATIO_MANUAL = 7,
};

enum T_E_GAMMA_OPTION : std::int32_t {
    GAMMA_OPTION_POWER = 0,
    GAMMA_OPTION_SRGB = 1,
    GAMMA_OPTION_BT1886 = 2,
};

// HDR peak-brightness choices: 1, 2 the standard range, 3 to 5 the extended range.
// 0 occurs only as a key of dTargetPeakBrightness.
enum PeakBrightnessOPTION : std::int32_t {
    PEAK_BRIGHTNESS_NONE = 0,
    PEAK_BRIGHTNESS_NORMAL = 1,
    PEAK_BRIGHTNESS_HIGH = 2,
    PEAK_BRIGHTNESS_EXTENDED_NORMAL = 3,
    PEAK_BRIGHTNESS_EXTENDED_HIGH = 4,
    PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH = 5,
};

// Lists keep the order the screens offer their entries in; maps are ordered by key.

struct T_S_MODEL_GAMUT_INFO {
    std::vector<T_E_GAMUT_TYPE> listSupportedProfiles;
    T_E_GAMUT_TYPE e1DLUTDefaultGamut = GAMUT_NONE;
    T_E_GAMUT_TYPE e3DLUTDefaultGamut = GAMUT_NONE;
    T_E_GAMUT_TYPE eHDRDefaultGamut = GAMUT_NONE;
    bool operator==(const T_S_MODEL_GAMUT_INFO&) const = default;
};

struct T_S_CONTRAST_RATIO_OPTION {
    std::vector<T_E_CONTRAST_RATIO_OPTION> listContrastRatio;
    // White contrast ratio a choice sets as target; 0 for Maximum and Manual.
    std::map<T_E_CONTRAST_RATIO_OPTION, std::int32_t> dWhiteContrastRatio;
    bool operator==(const T_S_CONTRAST_RATIO_OPTION&) const = default;
};

struct T_S_BRIGHTNESS_INFO {
    std::vector<std::int32_t> listBrightness;       // cd/m²; 1000 stands for Max
    std::vector<std::int32_t> listDICOMBrightness;  // cd/m²
    std::int32_t iDefaultBrightness = 0;            // cd/m²
    bool operator==(const T_S_BRIGHTNESS_INFO&) const = default;
};

struct T_S_PEAKBRIGHTNESS_INFO {
    std::vector<PeakBrightnessOPTION> listNormalPeakBrightness;
    std::vector<PeakBrightnessOPTION> listExtendedPeakBrightness;
    // Target of the HDR tab per choice: cd/m² in some generations, monitor level codes in others.
    std::map<PeakBrightnessOPTION, std::int32_t> dTargetPeakBrightness;
    bool operator==(const T_S_PEAKBRIGHTNESS_INFO&) const = default;
};

struct T_S_MODEL_1DLUT_PAGE_PICTURE_MODE_INFO {
    std::vector<T_E_PICTUREMODE> list1DLUTSupportedPictureModes;
    T_E_PICTUREMODE e1DLUTDefaultPictureMode = PICTUREMODE_NONE;
    bool operator==(const T_S_MODEL_1DLUT_PAGE_PICTURE_MODE_INFO&) const = default;
};

struct T_S_MODEL_DICOM_PAGE_PICTURE_MODE_INFO {
    std::vector<T_E_PICTUREMODE> listDICOMSupportedPictureModes;
    T_E_PICTUREMODE eDICOMDefaultPictureMode = PICTUREMODE_NONE;
    bool operator==(const T_S_MODEL_DICOM_PAGE_PICTURE_MODE_INFO&) const = default;
};

struct T_S_MODEL_3DLUT_PAGE_PICTURE_MODE_INFO {
    std::vector<T_E_PICTUREMODE> list3DLUTSupportedPictureModes;
    T_E_PICTUREMODE e3DLUTDefaultPictureMode = PICTUREMODE_NONE;
    bool operator==(const T_S_MODEL_3DLUT_PAGE_PICTURE_MODE_INFO&) const = default;
};

struct T_S_MODEL_HDR_PAGE_PICTURE_MODE_INFO {
    std::vector<T_E_PICTUREMODE> listHDRSupportedPictureModes;
    T_E_PICTUREMODE eHDRDefaultPictureMode = PICTUREMODE_NONE;
    bool operator==(const T_S_MODEL_HDR_PAGE_PICTURE_MODE_INFO&) const = default;
};

struct T_S_MODEL_MAX_CLL_INFO {
    std::vector<std::int32_t> listMaxCLLValues;  // cd/m²
    bool operator==(const T_S_MODEL_MAX_CLL_INFO&) const = default;
};

// One knee-point table: element 0 of the luminance levels is the panel peak the
// table holds for, the others content levels; one knee point (percent) per level.
struct HDRKneePointClipInfo {
    std::vector<std::int32_t> vectorLuminanceLevels;
    std::vector<float> vectorKneePoints;
    bool operator==(const HDRKneePointClipInfo&) const = default;
};

// The capability record of one monitor model. A plain value: copies are
// member-wise and deep. Durations are "HH:MM:SS".
struct T_S_MONITOR_MODEL_INFORMATION {
    static constexpr const char* kZeroDuration = "00:00:00";
    static constexpr std::int32_t kDefaultBackLightPanel = 34;

    std::string strModelID;
    std::string strMonitorReleaseDate;

    bool bDicomSupport = false;
    bool b3DLUTSupport = false;
    bool bIsSelectPictureModeSupported = false;
    bool bIsScalerInternalPatternSupported = false;
    bool bIsHDRCalibrationSupported = false;
    bool bIsPeakBrightnessSupported = false;
    bool bIsGammaSelectionSupportedInCalibrationTab = false;
    bool bGammaSelectionSupportedIn3DLUTTab = false;
    bool bIs1DLUTwith3DLUTSupported = false;
    bool bIsAutoSchedulerSupported = false;
    bool bIsHDRHLGCalibrationSupported = false;
    bool bIsEnableBrightnessTextBoxCalibrationTab = false;
    bool bIsEnableBrightnessTextBoxDICOMTab = false;
    bool bIsEnableBrightnessTextBox3DLUTTab = false;
    bool bIsEnableWhitepointTextBoxCalibrationTab = false;
    bool bIsEnableWhitepointTextBox3DLUTTab = false;
    bool bIsEnableWhitepointTextBoxDICOMTab = false;
    bool bIsEnableWhitepointTextBoxHDRTab = false;
    bool bIsSupportedMeasuredValueOfReferenceSensor = false;
    bool bIsEnablebContrastRatioSelectionCalibrationTab = false;
    bool bIsEnablebContrastRatioSelection3DLUTTab = false;
    bool bIsEnablebContrastRatioSelectionDICOMTab = false;
    bool bIsEnablebContrastRatioSelectionHDRTab = false;

    std::string strMaxSimpleCalibrationTime;  // empty by default, unlike the others
    std::string strMax1DCalibrationTime = kZeroDuration;
    std::string strMaxFast3DCalibrationTime = kZeroDuration;
    std::string strMaxAccurate3DCalibrationTime = kZeroDuration;
    std::string strMaxDICOMCalibrationTime = kZeroDuration;
    std::string strMaxValidationBasicTime = kZeroDuration;
    std::string strMaxValidationISO12646Time = kZeroDuration;
    std::string strHDRPQCalibrationTime = kZeroDuration;
    std::string strHDRHLGCalibrationTime = kZeroDuration;
    std::string strHDRPQCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string strHDRHLGCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string strMaxSimpleCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string strMaxDICOMCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string str1DMaxCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string str3DMaxCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string str3DLUTAccurateMaxCalibrationTimeWithLUTProfile = kZeroDuration;
    std::string str3DLUTFastMaxCalibrationTimeWithLUTProfile = kZeroDuration;

    std::int32_t eMonitorChipType = 0;
    std::int32_t eCalibrationType = 0;
    std::int32_t eBackLightPanel = kDefaultBackLightPanel;
    std::int32_t eColorPatchPosition = 0;
    std::int32_t eInputHDROption = 0;
    std::int32_t e3DLUTUIType = 0;  // 1 collapsed 3D LUT page, 2 full target page, 0 neither

    T_S_MODEL_GAMUT_INFO stGamutInfo;
    T_S_CONTRAST_RATIO_OPTION stContrastRatioInfo;
    T_S_BRIGHTNESS_INFO stBrightnessInfo;
    T_S_PEAKBRIGHTNESS_INFO stPeakBrightnessInfo;
    T_S_MODEL_1DLUT_PAGE_PICTURE_MODE_INFO st1DLUTPictureModeInfo;
    T_S_MODEL_DICOM_PAGE_PICTURE_MODE_INFO stDICOMPictureModeInfo;
    T_S_MODEL_3DLUT_PAGE_PICTURE_MODE_INFO st3DLUTPictureModeInfo;
    T_S_MODEL_HDR_PAGE_PICTURE_MODE_INFO stHDRPictureModeInfo;
    T_S_MODEL_MAX_CLL_INFO stMaxCLLInfo;
    // Rows 0, 1, 2: the Normal, High and Very High peak-brightness choice.
    std::vector<HDRKneePointClipInfo> vectorKneeClipInfoHigh;
    std::vector<T_E_GAMMA_OPTION> vectorGammaOptions;

    std::int32_t iPanelValue = 0;
    float fSystemGamma = 0.0f;
    std::int32_t nMaxPeakBrigntness = 0;  // cd/m²
    std::int32_t eSupportedHDRFeature = 0;
    bool bIsSelectKneePointSupported = false;
    std::map<T_E_PICTUREMODE, std::int32_t> mapPictureModeBrightness;  // cd/m²

    // The catalogue's starting point for a definition. Leaves the reference-sensor
    // flag, the simple and the four HDR durations, the peak-brightness record,
    // both vectors and the picture-mode brightness map as they are.
    void Reset();

    bool operator==(const T_S_MONITOR_MODEL_INFORMATION&) const = default;
};

}  // namespace app::models
