/*
 * Reads the dynamic symbol table of the built shared library and checks that each name in the
 * lists below appears there exactly as spelled. The lists are plain data, grouped by concern. One
 * helper runs nm and gathers the names it prints into a set, and a single test then looks up each
 * listed name in that set. None of the operations is called, so this covers linkage and visibility
 * but not signatures or behaviour. The lookup goes one way: a symbol the library exports without
 * being listed here is not reported.
 */
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// The operations libTintor offers its callers under plain, unmangled names.
constexpr std::array kExportedOperations = {
    "AddExtraPoints", "AdjustColorTempOnProfile", "BT2020RGB2LMS", "CalculateDeltaC", "CalculateDeltaE2000",
    "CalculateDeltaE94", "CalculateDeltaEFromDeltaLCH", "CalculateDeltaEITP", "CalculateDeltaH", "CalculateDeltaL",
    "CalculateDeltaLCH_E94", "CalculateInverseMatrix3x3", "Calculate_JND_Barten_Model", "Calculate_K_Delta",
    "Calculate_Lumi_Barten_Model", "CorrectChannelIteratively", "DeleteMatrix", "DisplayRGBAndMeasureDeltaE",
    "DisplayReadColorHelper", "Event_Algorithm_Error", "Event_Back_Btn", "Event_Calibrator_Error",
    "Event_Cancel_Btn", "Event_Cancel_Calibration", "Event_Cancel_Validation_Btn", "Event_ClearInternalPattern",
    "Event_DrawInternalPatternForCorrectionMatrix", "Event_DrawInternalPatternForReferenceSensor", "Event_Exit",
    "Event_GetMeasuredValueOfReferenceSensor", "Event_Hide_Btn", "Event_MainDialog", "Event_MainExit_Btn",
    "Event_StartDrawInternalPatternForCorrectionMatrix", "Event_StopDrawInternalPatternForCorrectionMatrix",
    "Event_TrayExit_Btn", "Event_UnLock_OSD", "GenerateCalibrationResult", "GetAdjointMatrix", "GetConfactorMatrix",
    "GetDeterminent", "GetInverseMatrix", "GetMCCEngWrapperObj", "GetMinorMatrix", "GetProgressBarValue",
    "GetTransposeMatrix", "HDRHLGTest", "HDRPQTest", "HSV2RGB", "ICtCp2ITP", "InitalizeMonitorSettings",
    "InterpolateData", "InverseMatrix", "InverseMatrix3x3", "Kest_VEDU_3DLUTDisable", "Kest_VEDU_3DLUTEnable",
    "Kest_VEDU_3DLUT_Calibration", "Kest_VEDU_3DLUT_Calibration_MStar", "Kest_VEDU_3DLUT_Calibration_Oscillation",
    "Kest_VEDU_3DLUT_InitZeroLUT", "Kest_VEDU_3DLUT_Initialize_Zero", "Kest_VEDU_3DLUT_Load3DLUTFileWithValidation",
    "Kest_VEDU_3DLUT_Minute_Correction", "Kest_VEDU_3DLUT_Oscillator", "Kest_VEDU_3DLUT_TargetColorSpaceVales",
    "Kest_VEDU_3DLUT_Validate", "Kest_VEDU_3DLUT_Validate_5X5X5", "Kest_VEDU_3DLUT_Validate_9X9X9",
    "Kest_VEDU_AdjustBrightness", "Kest_VEDU_AdjustWhitePoint", "Kest_VEDU_AdjustWhitePoint_Blue",
    "Kest_VEDU_AdjustWhitePoint_Green", "Kest_VEDU_AdjustWhitePoint_Red", "Kest_VEDU_AutoColor_DSUB",
    "Kest_VEDU_CCT2xy", "Kest_VEDU_CHECK_DDCCI", "Kest_VEDU_CalculateCT",
    "Kest_VEDU_CalculateTargetBlackBrightness", "Kest_VEDU_Calculate_TargetWhitePoint",
    "Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve", "Kest_VEDU_Calculate_Target_DICOM_Curve",
    "Kest_VEDU_ChangeMeasuringTime", "Kest_VEDU_ChangePictureMode", "Kest_VEDU_CleanUp_Gamma_LUT",
    "Kest_VEDU_ColorMatrixDisable", "Kest_VEDU_ColorMatrixEnable", "Kest_VEDU_Configure_Single_SubCube",
    "Kest_VEDU_Configure_SubCube", "Kest_VEDU_ConfirmCalibration", "Kest_VEDU_CorrectGammaTBL",
    "Kest_VEDU_CorrectGammaTBL_Curve", "Kest_VEDU_CorrectGammaTBL_Curve_Realtek",
    "Kest_VEDU_DRAW_10BIT_RGB_COLOR_PATCH", "Kest_VEDU_DRAW_8BIT_RGB_COLOR_PATCH", "Kest_VEDU_DRAW_ANY_PATCH",
    "Kest_VEDU_DRAW_RGB_COLOR_PATCH", "Kest_VEDU_DisableGrayFor1DLUTwith3DLUT", "Kest_VEDU_DisableLockOSDMenu",
    "Kest_VEDU_DrawPatch", "Kest_VEDU_DrawPatchADC", "Kest_VEDU_DrawReferenceMonitorColorPatch",
    "Kest_VEDU_DrawTestPatch", "Kest_VEDU_EnableGrayFor1DLUTwith3DLUT", "Kest_VEDU_EnableLockOSDMenu",
    "Kest_VEDU_ExtractPoints_In_Single_SubCube", "Kest_VEDU_FindMinMaxCCT", "Kest_VEDU_FindRangeBlueGain",
    "Kest_VEDU_FindRangeGreenGain", "Kest_VEDU_FindRangeRedGain", "Kest_VEDU_FindStartEndIndexOfBandingProblem",
    "Kest_VEDU_Find_Duplicated_RGB_from_AllExtraPointList", "Kest_VEDU_Find_SubCube_Points",
    "Kest_VEDU_Find_UpdateCount_SubCube", "Kest_VEDU_FinishCalibration", "Kest_VEDU_FinishGamutMapping",
    "Kest_VEDU_FinishSetting", "Kest_VEDU_GET_1D_LUT_DATA_FOR_TARGET_PICTUREMODE",
    "Kest_VEDU_GET_3D_LUT_DATA_FOR_TARGET_PICTUREMODE", "Kest_VEDU_GET_MATRIX_FOR_TARGET_PICTUREMODE",
    "Kest_VEDU_GET_MONITOR_SERIALNUMBER", "Kest_VEDU_GET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE",
    "Kest_VEDU_GET_RGB_FOR_TARGET_PIXEL", "Kest_VEDU_GET_TONEMAPPINGTABLE_PICTUREMODE",
    "Kest_VEDU_GET_XYZ_OF_REFERENCESENSOR_FROM_MONITOR", "Kest_VEDU_GammaCorrection",
    "Kest_VEDU_GammaCorrectionWithColorSpaceConversion", "Kest_VEDU_GammaCorrection_RGB", "Kest_VEDU_GammaDisable",
    "Kest_VEDU_GammaDisableAll", "Kest_VEDU_GammaEnable", "Kest_VEDU_GammaEnableAll",
    "Kest_VEDU_GammaEnable_RTK_DICOM", "Kest_VEDU_GamutMapping", "Kest_VEDU_GamutMapping_Kest",
    "Kest_VEDU_GamutMapping_MStar_Kest", "Kest_VEDU_GamutMapping_Novatek_Kest",
    "Kest_VEDU_GamutMapping_Realtek_Kest", "Kest_VEDU_GamutMapping_ST_Kest",
    "Kest_VEDU_GamutMapping_With_Whitepoint_Calibration", "Kest_VEDU_GeneratePWB", "Kest_VEDU_GeneratePWB_e",
    "Kest_VEDU_GenerateProfile", "Kest_VEDU_InitializeTags", "Kest_VEDU_Generate_Panel_Native_Gamma_LUT",
    "Kest_VEDU_Get1DLUTRegisterCorrection", "Kest_VEDU_Get1DLUTforTargetPictureMode", "Kest_VEDU_Get3DLUT",
    "Kest_VEDU_Get3DLUTforTargetPictureMode", "Kest_VEDU_GetBlueGain", "Kest_VEDU_GetBrightness",
    "Kest_VEDU_GetCalibrationData", "Kest_VEDU_GetCalibrationDataCompleted", "Kest_VEDU_GetCalibrationDataStarted",
    "Kest_VEDU_GetColorMatrix", "Kest_VEDU_GetColorMatrixToFlash_NVT", "Kest_VEDU_GetCurrentValueOfProgressBar",
    "Kest_VEDU_GetEraseFlashblock", "Kest_VEDU_GetExtendedMonitorID", "Kest_VEDU_GetGammaChecksum",
    "Kest_VEDU_GetGammaInfo", "Kest_VEDU_GetGammaLUT", "Kest_VEDU_GetGreenGain", "Kest_VEDU_GetMatrixType",
    "Kest_VEDU_GetMatrixforTargetPictureMode", "Kest_VEDU_GetMinBrightnessLevel", "Kest_VEDU_GetMonitorID",
    "Kest_VEDU_GetMonitorIDWithCheckExtendedID", "Kest_VEDU_GetMonitorScalerModel",
    "Kest_VEDU_GetMonitorSerialNumber", "Kest_VEDU_GetOpcodeVal", "Kest_VEDU_GetPanelType",
    "Kest_VEDU_GetPeakBrightness", "Kest_VEDU_GetPeakBrightnessForTargetPictureMode",
    "Kest_VEDU_GetPictureModeType", "Kest_VEDU_GetPixelChecker", "Kest_VEDU_GetRedGain",
    "Kest_VEDU_GetReferenceSensorValueType", "Kest_VEDU_GetToneMappingTableforTargetPictureMode",
    "Kest_VEDU_Get_CancelCalibration", "Kest_VEDU_Get_Number_Of_Bad_Points", "Kest_VEDU_HDRCalibrationCompleted",
    "Kest_VEDU_HDRCalibrationStarted", "Kest_VEDU_HDRValidationCompleted", "Kest_VEDU_HDRValidationStarted",
    "Kest_VEDU_HDR_Calibration", "Kest_VEDU_HDR_Calibration_MStar", "Kest_VEDU_HideProgressBar",
    "Kest_VEDU_InitCalibration", "Kest_VEDU_Initialize", "Kest_VEDU_InitializeAlgorithm",
    "Kest_VEDU_InitializeHeader", "Kest_VEDU_InitializeTED_Table", "Kest_VEDU_LowGrayLUTCorrection",
    "Kest_VEDU_MakeProfile", "Kest_VEDU_MakeResults", "Kest_VEDU_MakeResults_for_HDR",
    "Kest_VEDU_MeasureReferenceSensor", "Kest_VEDU_MeasureSensor", "Kest_VEDU_Measure_Panel_ColorTemperature",
    "Kest_VEDU_Measure_Panel_Gamma", "Kest_VEDU_Measure_Panel_Native_Gamma_LUT", "Kest_VEDU_MoveBlueGain",
    "Kest_VEDU_MoveGreenGain", "Kest_VEDU_MoveRedGain", "Kest_VEDU_MultipleInterpolationAlgorithm",
    "Kest_VEDU_ParseProfile", "Kest_VEDU_PerformProfiling", "Kest_VEDU_PrepareGamutMapping", "Kest_VEDU_Preview",
    "Kest_VEDU_ProfileParser", "Kest_VEDU_RGB_IterativeCorrection",
    "Kest_VEDU_RGB_IterativeCorrection_SingleChannel", "Kest_VEDU_SDRCalibrationCompleted",
    "Kest_VEDU_SDRValidationCompleted", "Kest_VEDU_SDRValidationStarted", "Kest_VEDU_SEND_HDR_HLG_DATA",
    "Kest_VEDU_SEND_HDR_PQ_DATA", "Kest_VEDU_SET_1DLUT_REGISTER",
    "Kest_VEDU_SET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE", "Kest_VEDU_SaveAfterSetting",
    "Kest_VEDU_SaveBeforeSetting", "Kest_VEDU_SendFull3DLUTData", "Kest_VEDU_SendLUTData",
    "Kest_VEDU_SendSingle3DLUTData", "Kest_VEDU_Set1DLUTRegister", "Kest_VEDU_Set3DLUT",
    "Kest_VEDU_SetAfterSetting", "Kest_VEDU_SetBeforeSetting", "Kest_VEDU_SetBlueGain", "Kest_VEDU_SetBrightness",
    "Kest_VEDU_SetCalibrationTargetInformation", "Kest_VEDU_SetColorMatrix", "Kest_VEDU_SetColorMatrixToFlash_NVT",
    "Kest_VEDU_SetControlModeOff", "Kest_VEDU_SetControlModeOn", "Kest_VEDU_SetCurrentValueOfProgressBar",
    "Kest_VEDU_SetDisableColorEngine", "Kest_VEDU_SetEnableColorEngine", "Kest_VEDU_SetEraseFlashblock",
    "Kest_VEDU_SetGammaLUT", "Kest_VEDU_SetGammaLUT_STM", "Kest_VEDU_SetGreenGain", "Kest_VEDU_SetOpcodeVal",
    "Kest_VEDU_SetPeakBrightness", "Kest_VEDU_SetPeakBrightnessForTargetPictureMode",
    "Kest_VEDU_SetPictureModeCommandForCalibration", "Kest_VEDU_SetPictureModeCommandForValidation",
    "Kest_VEDU_SetRedGain", "Kest_VEDU_SetStartValidation", "Kest_VEDU_SetStopValidation",
    "Kest_VEDU_SetUserCalibrationMode", "Kest_VEDU_SetUserMode", "Kest_VEDU_Set_CancelCalibration",
    "Kest_VEDU_ShowProgressBar", "Kest_VEDU_SingleInterpolationAlgorithm", "Kest_VEDU_SortInitialPoints",
    "Kest_VEDU_Uniformity", "Kest_VEDU_UpdateHideProgressBar", "Kest_VEDU_UpdateLUT", "Kest_VEDU_Vali_DrawPatch",
    "Kest_VEDU_Validation", "Kest_VEDU_Validation_LowGrayColors", "Kest_VEDU_Validation_full3DLUT",
    "Kest_VEDU_Verify_One_LowGrayColors", "Kest_VEDU_WhitePoint_FineSearch",
    "Kest_VEDU_WhitePoint_FineSearch_Quarnet", "Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek",
    "Kest_VEDU_WriteHDRData_MStar_Quarnet", "Kest_VEDU_WriteLUTData_MStar", "Kest_VEDU_WriteLUTData_MStar_Quarnet",
    "Kest_VEDU_WriteLUTData_Novatek", "Kest_VEDU_WriteLUTData_RealTek", "Kest_VEDU_WriteLUTData_STM",
    "Kest_VEDU_WriteScaler", "Kest_VEDU_WriteUnCompressedLUTData_MStar",
    "Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet", "Kest_VEDU_WriteUnCompressedPostLUTData_OCGMode_Realtek",
    "Kest_VEDU_WriteUnCompressedPostLUTData_PCMMode_Realtek", "Kest_VEDU_WriteUnCompressedPreLUTData_Realtek",
    "Kest_VEDU_WriteUnCompressedPreLUTData_forColorSpaceConversion_Realtek",
    "Kest_VEDU_WriteUnCompressedZeroPreLUTData_Realtek", "Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet",
    "Kest_VEDU_Write_Gamma_LUT_MStar", "Kest_VEDU_Write_Gamma_LUT_MStar_USB",
    "Kest_VEDU_Write_Gamma_LUT_MStar_USB_Quarnet", "Kest_VEDU_Write_Gamma_LUT_Novatek",
    "Kest_VEDU_Write_Gamma_LUT_Novatek_USB", "Kest_VEDU_Write_Gamma_LUT_RealTek", "Kest_VEDU_Write_Gamma_LUT_STM",
    "Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB", "Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB_Quarnet",
    "Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet", "Kest_VEDU_Write_Post_Gamma_UncompressedLUT_OCGMode_Realtek_USB",
    "Kest_VEDU_Write_Post_Gamma_UncompressedLUT_PCMMode_Realtek_USB",
    "Kest_VEDU_Write_Pre_Gamma_UncompressedLUT_Realtek_USB", "Kest_VEDU_chromAdaptMatrix",
    "Kest_VEDU_chromAdaptMatrix_wXYZ", "Kest_deltaCompression_Kest_Zeltra", "LAB2LCH", "LCH2LAB", "LMS2LMSPrime",
    "LMS2LMSPrime_HLG", "LMSprime2ICtCp", "LMSprime2ICtCp_HLG", "Lab2XYZ", "MakeMatrix", "MulTwoMatrix",
    "MultiMatrix3x3", "MultiMatrix3x3_1x3", "MultiMatrix3x3trans3x3", "MultiMatrix3x4trans3x4",
    "MultiMatrix3x4trans3x4SensorCorrection", "RGB2HSV", "RGB2XYZ", "RGB2XYZwitMinMaxBrightness",
    "RGB2XYZwithPanelNativeGammaLUT", "RGB2XYZwithTargetGammaCurve",
    "RGB2XYZwithTargetGammaCurveAndMinMaxBrightness", "ReduceMultiMatrix3x3",
    "ReduceMultiMatrix3x3WithoutDiagonalPoints", "ReleaseMCCEngWrapperObj", "SetProgressBarValue",
    "TranslateMatrix1x3To3x3", "WriteColorMatrix", "WriteColorMatrixToFlash_NVT", "WriteColorMatrix_Realtek",
    "XYZ2BT2020RGB", "XYZ2Lab", "XYZ2RGB", "XYZ2RGBwithMaxRange", "abs_double", "assignTargetColorSpace",
    "bIsManualWhitePoint", "bIsSupportedTargetColorTemperature", "calculateAvgdEITP",
    "calculateBT1886gammaCurveWithTargetBlackBrightness", "calculateCorrectionMatrix",
    "calculateDICOMgammaCurveWithTargetBlackBrightness",
    "calculateDefaultToneMappingTableForHDRSignalModeForLinearOption", "calculateDeltaE",
    "calculateDeltaE_9_POINTS", "calculateHLGInverseEOTF", "calculateNormalgammaCurveWithTargetBlackBrightness",
    "calculateSRGBgammaCurveWithTargetBlackBrightness", "checkEquals",
    "convertToneMappingTableFormatToTargetBitFormat", "correctLUTValue", "correctOneToneMappingTable",
    "deleteTestProfile", "fillBlank_Linear_Interpolation", "fillBlank_Linear_Interpolation_double",
    "g_bBlockToChangeProgressBar", "getAverageDeltaE", "getNearestNitforPQCalibration", "getTargetXYZ",
    "installTemporalProfile", "round_float", "runToneMappingTableCorrection", "run_Linear_Interpolation",
    "saveTestICCProfile", "setTargetColorSpace", "setTargetColorSpaceWithTargetGammaCurve",
    "validateCurrentHDRCurve",
};

// Further operations the engine's algorithms name and call, by concern.
// Target tone curves.
constexpr std::array kToneCurveOperations = {
    "calculateNormalgammaCurve",
    "calculateSRGBgammaCurve",
    "calculateBT1886gammaCurve",
    "calculateDICOMgammaCurve",
};
// PQ and HLG transfer functions, target curves and tone-mapping tables.
constexpr std::array kHdrCurveOperations = {
    "calculatePQEOTF",
    "calculatePQInverseEOTF",
    "calculateHLGOETF",
    "calculateHLGInverseOETF",
    "calculateHLGEOTF",
    "calculateSystemGamma",
    "logB",
    "calculateQudraticBezierCurve",
    "buildStandardPQCurve",
    "convertInputCodeValueToActualDisplayReferredLinearRGBfromStandardPQCurve",
    "findInputCodeValue",
    "calculateTargetPQCurveWithMaxCLL",
    "calculateTargetPQCurveForClippingMode",
    "calculateTargetPQCurveforHDRSingalWithClippingPoint",
    "calculateTargetPQCurveForHDRSignalMode",
    "findIndexOfStartPointFromList",
    "buildStandardHLGCurve",
    "calculateTargetHLGCurve",
    "calculateDefaultToneMappingTableForClippingMode",
    "getSourceNitListforCurvedArea",
    "calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption",
};
// What the HDR calibration calls besides the curves.
constexpr std::array kHdrCalibrationHelpers = {
    "getTotalNumberOfSupportedMaxCLL",
    "getSupportedBitFormat",
    "setRGBWBValueofHDRData",
    "setDefaultValueofHDRData",
    "setAvailableSourceNitforPQCalibration",
    "convert2MTKsystemGamma",
};
// The ICC writer's number encodings, byte swappers and text tags, and the grid of the table-based profile.
constexpr std::array kIccOperations = {
    "float2fixed",
    "fixed2float",
    "lE2bE",
    "swap16",
    "swap32",
    "swap128",
    "_textDescriptionType",
    "_multiLocalizedUnicodeType",
    "populateGrid",
};
// The reference sensor: its readings from the monitor and the correction matrix's helpers.
constexpr std::array kCorrectionMatrixHelpers = {
    "findIdexOfTaretColor",
    "InverseMatrix3x3SensorCorrection",
    "MultiMatrix3x3SensorCorrection",
    "MultiMatrix3x12trans3x12SensorCorrection",
    "Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor",
};
// The white-point search's step size.
constexpr std::array kWhitePointStepOperations = {"WP_MakeStep", "WP_ClipStep"};
// The low-grey correction's helpers.
constexpr std::array kLowGrayHelpers = {
    "Kest_Correct1DLUTElement", "calculatedEITP",     "getMeasuredPanelColorSpace",
    "getTargetColorSpace",      "validate1DLUTValue",
};
// The run frame: callback table, engine preparation, run bodies, stage sequence, result records.
constexpr std::array kRunFrameOperations = {
    "initAlgoCallBack",
    "InitMCCEngine",
    "releaseMCCEngine",
    "StartCalibration",
    "StartValidation",
    "CheckCalibratorPosition",
    "funcCheckCalibratorPosition",
    "funcGetPanelFrequency",
    "PerformAlgOperation",
    "startProfiling",
    "InitValidationResult",
    "GenerateValidationResult",
};

// The defined dynamic symbols of the built library, as `nm -D` lists them.
std::set<std::string> definedDynamicSymbols(const std::string& library) {
    // -D selects the dynamic symbol table, the one other programs link against, so a function with
    // hidden visibility is not found even though it is compiled in. --defined-only leaves out
    // symbols the library merely imports. Names are not demangled: under the usual Linux C++ ABI a
    // function round_float(double) without C linkage would be listed as _Z11round_floatd and would
    // not match "round_float". The quotes keep a path with spaces in one argument. Error text is
    // thrown away, so a failing nm shows up only as missing output.
    const std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
    // The smart pointer closes the stream on both return paths. pclose also waits for the child
    // process, and its exit status is dropped here. A unique_ptr does not run its deleter on null,
    // so a failed popen is not passed to pclose. The deleter is a plain function pointer and
    // therefore has to be handed over together with the stream.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> symbols;
    // popen gives null only when the pipe or the shell process could not be created. If the shell
    // starts but nm is not installed, the stream is valid and simply ends at once. Both cases end
    // in an empty set.
    if (!pipe) {
        return symbols;
    }
    // fgets stores at most 4095 characters plus the terminator. A longer line would arrive in
    // pieces, each parsed as if it were a line of its own. This concerns only names thousands of
    // characters long, far beyond the listed ones.
    std::array<char, 4096> line{};
    // The loop ends when fgets returns null, which happens at the end of the output and also on a
    // read error. The cast is there because fgets takes its size as an int.
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()) != nullptr) {
        // The stream is built from a C string, so it stops at the terminator fgets wrote.
        // Leftovers of an earlier, longer line further along in the buffer are not read.
        std::istringstream fields(line.data());
        std::string address;
        std::string type;
        std::string name;
        // A defined symbol has three fields: "0000000000001a40 T XYZ2Lab" gives the address, the
        // type T and the name XYZ2Lab. Extraction splits on whitespace, so the newline does not
        // become part of the name. A line with fewer fields, such as "U puts" for an import
        // without an address, fails the condition and is skipped.
        if (fields >> address >> type >> name) {
            // Neither address nor type letter is looked at, so a data object counts as exported
            // just as a function does. The set keeps one entry for a name that is printed twice.
            symbols.insert(name);
        }
    }
    // An empty result does not say why: popen failed, nm is not installed, the path is wrong, or
    // the library defines no dynamic symbols. The caller has to treat it as an error before
    // looking anything up.
    return symbols;
}

// Adding an operation to the library does not make this test fail; it is covered only once its
// name is put in one of the lists. Removing, renaming or hiding a listed operation, or giving a
// listed function C++ linkage, does make it fail.
TEST(ExportedOperations, EveryOperationIsInTheDynamicSymbolTableUnderItsPlainName) {
    // TINTOR_SHARED_LIBRARY must expand to the path of the built library as a string. The symbols
    // are read once and shared by all the lookups below, so nm runs a single time.
    const std::set<std::string> symbols = definedDynamicSymbols(TINTOR_SHARED_LIBRARY);
    // This has to be an ASSERT, which leaves the test at once. With an empty set the lookups below
    // would go on to report every listed name as missing, and hundreds of failures would bury the
    // single cause.
    ASSERT_FALSE(symbols.empty()) << "nm read no symbols from " << TINTOR_SHARED_LIBRARY;
    // The parameter is generic because each list is a std::array whose length is part of its type,
    // so lists of different sizes share no common type. The set is captured by reference to avoid
    // copying it.
    const auto expectExported = [&symbols](const auto& names) {
        // Names must match the library letter for letter, odd spellings included. Tidying
        // "InitalizeMonitorSettings" or "GetConfactorMatrix" in the list alone would make the
        // lookup fail, so a spelling can change only on both sides together.
        for (const std::string_view name : names) {
            // EXPECT lets the loop carry on, so one run names every missing operation. The view is
            // turned into a std::string because the set's default ordering accepts only its own
            // key type. The message also appears when the symbol is hidden or not defined at all,
            // not just when its name is mangled.
            EXPECT_TRUE(symbols.contains(std::string(name))) << name << " is not exported with C linkage";
        }
    };
    // The order of these calls does not matter, as no list depends on another. A new list needs
    // its own call here, otherwise its names are compiled but not checked.
    expectExported(kExportedOperations);
    // Lookups compare whole names. "calculateBT1886gammaCurve" here is not satisfied by
    // "calculateBT1886gammaCurveWithTargetBlackBrightness" from the first list, so both must be
    // exported.
    expectExported(kToneCurveOperations);
    // Some names differ by little more than the order of two letters: "calculateHLGInverseOETF" is
    // in this list and "calculateHLGInverseEOTF" in the first one. They are separate entries, and
    // neither is a misspelt duplicate to be removed.
    expectExported(kHdrCurveOperations);
    expectExported(kHdrCalibrationHelpers);
    // The leading underscore of "_textDescriptionType" and "_multiLocalizedUnicodeType" is part of
    // the name. ELF tools print C names unchanged, so nothing is added or stripped before the
    // comparison.
    expectExported(kIccOperations);
    // The entries ending in SensorCorrection stand beside shorter names in the first list, such as
    // "InverseMatrix3x3", and each is looked up separately.
    expectExported(kCorrectionMatrixHelpers);
    expectExported(kWhitePointStepOperations);
    // Comparison is case-sensitive, and one letter decides: "getTargetColorSpace" here and
    // "setTargetColorSpace" in the first list are two distinct exports.
    expectExported(kLowGrayHelpers);
    // "CheckCalibratorPosition" and "funcCheckCalibratorPosition" are both expected, so finding
    // one does not stand in for the other.
    expectExported(kRunFrameOperations);
}

}  // namespace
