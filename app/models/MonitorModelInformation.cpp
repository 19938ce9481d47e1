/*
 * Puts a capability record back to the catalogue's starting values, member by member, so that a
 * template only has to set what differs. It is a partial reset: on a record that was already
 * filled, the members it skips keep their old values.
 */
#include "models/MonitorModelInformation.h"

namespace app::models {

void T_S_MONITOR_MODEL_INFORMATION::Reset()
{
    strModelID.clear();
    strMonitorReleaseDate.clear();

    // The list holds addresses because a list of plain bools would only hold copies. A flag added
    // to the record is not cleared until it is listed here.
    for (bool* flag : {&bDicomSupport, &b3DLUTSupport, &bIsSelectPictureModeSupported,
                       &bIsScalerInternalPatternSupported, &bIsHDRCalibrationSupported,
                       &bIsPeakBrightnessSupported, &bIsGammaSelectionSupportedInCalibrationTab,
                       &bGammaSelectionSupportedIn3DLUTTab, &bIs1DLUTwith3DLUTSupported,
                       &bIsAutoSchedulerSupported, &bIsHDRHLGCalibrationSupported,
                       &bIsEnableBrightnessTextBoxCalibrationTab, &bIsEnableBrightnessTextBoxDICOMTab,
                       &bIsEnableBrightnessTextBox3DLUTTab, &bIsEnableWhitepointTextBoxCalibrationTab,
                       &bIsEnableWhitepointTextBox3DLUTTab, &bIsEnableWhitepointTextBoxDICOMTab,
                       &bIsEnableWhitepointTextBoxHDRTab, &bIsEnablebContrastRatioSelectionCalibrationTab,
                       &bIsEnablebContrastRatioSelection3DLUTTab, &bIsEnablebContrastRatioSelectionDICOMTab,
                       &bIsEnablebContrastRatioSelectionHDRTab, &bIsSelectKneePointSupported}) {
        *flag = false;
    }

    for (std::string* duration :
         {&strMax1DCalibrationTime, &strMaxFast3DCalibrationTime, &strMaxAccurate3DCalibrationTime,
          &strMaxDICOMCalibrationTime, &strMaxValidationBasicTime, &strMaxValidationISO12646Time,
          &strMaxSimpleCalibrationTimeWithLUTProfile, &strMaxDICOMCalibrationTimeWithLUTProfile,
          &str1DMaxCalibrationTimeWithLUTProfile, &str3DMaxCalibrationTimeWithLUTProfile,
          &str3DLUTAccurateMaxCalibrationTimeWithLUTProfile, &str3DLUTFastMaxCalibrationTimeWithLUTProfile}) {
        *duration = kZeroDuration;
    }

    eMonitorChipType = 0;
    eCalibrationType = 0;
    // The one code here whose starting value isn't 0; a template for another panel has to
    // overwrite it.
    eBackLightPanel = kDefaultBackLightPanel;
    eColorPatchPosition = 0;
    eInputHDROption = 0;
    e3DLUTUIType = 0;
    eSupportedHDRFeature = 0;

    // Assigning {} restores the member defaults: empty lists and maps, NONE for default gamuts and
    // picture modes, and 0 for the default brightness.
    stGamutInfo = {};
    stContrastRatioInfo = {};
    stBrightnessInfo = {};
    st1DLUTPictureModeInfo = {};
    stDICOMPictureModeInfo = {};
    st3DLUTPictureModeInfo = {};
    stHDRPictureModeInfo = {};
    stMaxCLLInfo = {};

    iPanelValue = 0;
    nMaxPeakBrigntness = 0;
    fSystemGamma = 0.0f;
}

}  // namespace app::models
