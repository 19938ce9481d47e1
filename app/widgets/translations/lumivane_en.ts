<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumivane</name>
    <message>
        <source>T_GAMUT_TEXT_NATIVE</source>
        <translation>Native</translation>
    </message>
    <message>
        <source>T_GAMUT_TEXT_MANUAL</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>T_GAMUT_TEXT_LOAD_PROFILE</source>
        <translation>Load Profile...</translation>
    </message>
    <message>
        <source>T_TUTORIAL</source>
        <translation>Tutorial</translation>
    </message>
    <message>
        <source>T_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>T_DAILY</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>T_WEEKLY</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>T_BY_2_WEEKS</source>
        <translation>Every 2 weeks</translation>
    </message>
    <message>
        <source>T_BY_30_DAYS</source>
        <translation>Every 30 days</translation>
    </message>
    <message>
        <source>T_BY_60_DAYS</source>
        <translation>Every 60 days</translation>
    </message>
    <message>
        <source>T_BY_120_DAYS</source>
        <translation>Every 120 days</translation>
    </message>
    <message>
        <source>GAMMA_OPTION_POWER</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>T_GAMMA</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>T_GAMMA_EOTF</source>
        <translation>EOTF</translation>
    </message>
    <message>
        <source>T_CALIBRATION_FOR_PICTUREMODE</source>
        <translation>Calibrate for picture mode</translation>
    </message>
    <message>
        <source>T_PICTUREMODE_CALIBRATION_1</source>
        <translation>Calibration 1</translation>
    </message>
    <message>
        <source>T_PICTUREMODE_CALIBRATION_2</source>
        <translation>Calibration 2</translation>
    </message>
    <message>
        <source>T_NORMAL</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>T_HIGH</source>
        <translation>High</translation>
    </message>
    <message>
        <source>T_VERY_HIGH</source>
        <translation>Very high</translation>
    </message>
    <message>
        <source>T_SCHEDULED_TO_RUN_CALIBRATION</source>
        <translation>Your monitor is scheduled to be calibrated now.</translation>
    </message>
    <message>
        <source>T_TO_RUN_CALIBRATION_NOW_CLICK_CALIBRATION</source>
        <translation>To run the calibration now, click Calibrate for picture mode.</translation>
    </message>
    <message>
        <source>T_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>T_NEW_VER_PELL_AVAILABLE</source>
        <translation>A newer version of Lumivane is available.</translation>
    </message>
    <message>
        <source>T_CLICK_DOWNLOAD_TO_START_DOWNLOAD</source>
        <translation>Click Download to download it.</translation>
    </message>
    <message>
        <source>T_OPEN_PELL</source>
        <translation>Open Lumivane</translation>
    </message>
    <message>
        <source>T_EXIT</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>T_DICOM_MEASUREMENT_RESULT</source>
        <translation>DICOM measurement result</translation>
    </message>
    <message>
        <source>T_DICOM_K_DELTA_MEASUREMENT_RESULT</source>
        <translation>DICOM K-delta measurement result</translation>
    </message>
    <message>
        <source>T_DICOM_GSDF_CURVE</source>
        <translation>DICOM GSDF curve</translation>
    </message>
    <message>
        <source>T_JND_TARGET</source>
        <translation>JND target</translation>
    </message>
    <message>
        <source>T_LUMINANCE_POST_CALIBRATION</source>
        <translation>Luminance after calibration</translation>
    </message>
    <message>
        <source>T_JND_POST_CALIBRATION</source>
        <translation>JND after calibration</translation>
    </message>
    <message>
        <source>T_K_DELTA_TARGET</source>
        <translation>K-delta target</translation>
    </message>
    <message>
        <source>T_K_DELTA_POST_CALIBRATION</source>
        <translation>K-delta after calibration</translation>
    </message>
    <message>
        <source>T_RESULT_OK_NG</source>
        <translation>Result (OK/NG)</translation>
    </message>
    <message>
        <source>T_PATCH_MEASUREMENT_RESULT</source>
        <translation>Patch measurement result</translation>
    </message>
    <message>
        <source>T_MEASURED_LAB</source>
        <translation>Measured L*a*b*</translation>
    </message>
    <message>
        <source>T_DE_94</source>
        <translation>dE94</translation>
    </message>
    <message>
        <source>T_DE_2000</source>
        <translation>dE2000</translation>
    </message>
    <message>
        <source>T_AVERAGE</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>T_HDR_PQ_MEASUREMENT_RESULT_REF</source>
        <translation>HDR PQ measurement result</translation>
    </message>
    <message>
        <source>T_HDR_PQ_CLIPPING_MEASUREMENT_RESULT_REF</source>
        <translation>HDR PQ clipping measurement result</translation>
    </message>
    <message>
        <source>T_HDR_HLG_MEASUREMENT_RESULT_REF</source>
        <translation>HDR HLG measurement result</translation>
    </message>
    <message>
        <source>T_GAMMA_EOTF_CURVE</source>
        <translation>Gamma (EOTF) curve</translation>
    </message>
    <message>
        <source>T_TARGET_LUMINACE_REF</source>
        <translation>Target (cd/m²)</translation>
    </message>
    <message>
        <source>T_MEASURED_LUMINACE_REF</source>
        <translation>Measured (cd/m²)</translation>
    </message>
    <message>
        <source>T_dE_ITP_REF</source>
        <translation>ΔE ITP</translation>
    </message>
    <message>
        <source>T_SYSTEM_GAMMA_REF</source>
        <translation>System γ</translation>
    </message>
    <message>
        <source>T_AUTO</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>T_PQ</source>
        <translation>PQ</translation>
    </message>
    <message>
        <source>T_HLG</source>
        <translation>HLG</translation>
    </message>
    <message>
        <source>T_PEAK_BRIGHTNESS</source>
        <translation>Peak Brightness</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>T_CLIPPING_POINT</source>
        <translation>Clipping point</translation>
    </message>
    <message>
        <source>T_MAXCLL</source>
        <translation>MaxCLL</translation>
    </message>
    <message>
        <source>T_SAVE_REPORT</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>T_GOTO_MAIN</source>
        <translation>Back to main</translation>
    </message>
    <message>
        <source>T_MEASUREMENT</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>T_AVERAGE_DELTA_E</source>
        <translation>Average ΔE</translation>
    </message>
    <message>
        <source>T_REPORT_NOT_SAVED</source>
        <translation>The report could not be saved.</translation>
    </message>
    <message>
        <source>T_REPORT_SAVED_AT</source>
        <translation>The report was saved as %1.</translation>
    </message>
    <message>
        <source>T_REPORT_NO_VIEWER</source>
        <translation>No PDF viewer was found to show it; open the file from its folder.</translation>
    </message>
    <message>
        <source>T_D_AVERAGE_DELTA_ITP</source>
        <translation>Average ΔITP</translation>
    </message>
    <message>
        <source>T_NO_PREVIOUS_RESERVATION</source>
        <translation>No previous reservation</translation>
    </message>
    <message>
        <source>T_CONNECT_SUPPORTED_MONITOR</source>
        <translation>Connect a supported monitor.</translation>
    </message>
    <message>
        <source>T_CONNECT_USB_CABLE_TO_PC_MONITOR</source>
        <translation>Connect the monitor to this computer with its USB cable.</translation>
    </message>
    <message>
        <source>T_COMMUNICATION_ERROR_WITH_MONITOR</source>
        <translation>Calibration failed: the monitor did not respond.</translation>
    </message>
    <message>
        <source>T_COMMUNICATION_ERROR_WITH_METER_FOR_AUTOCALIBRATION</source>
        <translation>Calibration failed: the measuring instrument did not respond.</translation>
    </message>
    <message>
        <source>T_SUPPORTED_METER_NOT_CONNECTED</source>
        <translation>Calibration failed: no supported measuring instrument was connected.</translation>
    </message>
    <message>
        <source>T_SUPPORTED_MONITOR_NOT_CONNECTED</source>
        <translation>Calibration failed: no supported monitor was connected.</translation>
    </message>
    <message>
        <source>T_CONFIGURE_RESERVATION</source>
        <translation>Calibration Reservation</translation>
    </message>
    <message>
        <source>T_RESERVATION_TARGET</source>
        <translation>Target to reserve</translation>
    </message>
    <message>
        <source>T_PREVIOUS_RESERVATION</source>
        <translation>Previous reservation</translation>
    </message>
    <message>
        <source>T_LAST_AUTO_CALIBRATION</source>
        <translation>Last reserved calibration</translation>
    </message>
    <message>
        <source>T_PICTURE_MODE</source>
        <translation>Picture mode</translation>
    </message>
    <message>
        <source>T_COLOR_GAMUT</source>
        <translation>Color gamut</translation>
    </message>
    <message>
        <source>T_BRIGHTNESS</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>T_COLOR_TEMPERATURE</source>
        <translation>Color temperature</translation>
    </message>
    <message>
        <source>T_RED</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>T_GREEN</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>T_BLUE</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>T_TARGET</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>T_RESULT</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>T_DEVIATION</source>
        <translation>Deviation</translation>
    </message>
    <message>
        <source>T_NEXT_RESERVATION</source>
        <translation>Next reservation:</translation>
    </message>
    <message>
        <source>T_RESERVE</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>T_MONITOR</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>T_COLOR_PATCHES</source>
        <translation>Color patches</translation>
    </message>
    <message>
        <source>T_ON</source>
        <translation>On</translation>
    </message>
    <message>
        <source>T_OFF</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>T_ICC_VER_4</source>
        <translation>ICC version 4</translation>
    </message>
    <message>
        <source>T_ICC_VER_2</source>
        <translation>ICC version 2</translation>
    </message>
    <message>
        <source>T_MATRIX_BASED</source>
        <translation>Matrix-based</translation>
    </message>
    <message>
        <source>T_TABLE_BASED</source>
        <translation>Table-based</translation>
    </message>
    <message>
        <source>T_PREFERENCE_PROFILE_TAB_MATRIXBASED_NAME</source>
        <translation>A small profile of primaries and tone curves; read by every application.</translation>
    </message>
    <message>
        <source>T_PREFERENCE_PROFILE_TAB_TABLEBASED_NAME</source>
        <translation>A profile with lookup tables; more exact where the application supports it.</translation>
    </message>
    <message>
        <source>T_BASIC</source>
        <translation>Basic</translation>
    </message>
    <message>
        <source>T_ISO_12646_STANDARD</source>
        <translation>ISO 12646</translation>
    </message>
    <message>
        <source>T_21_PATCHES</source>
        <translation>21 Patches</translation>
    </message>
    <message>
        <source>T_24_PATCHES</source>
        <translation>24 Patches</translation>
    </message>
    <message>
        <source>T_SETTINGS_AUTO_START</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>T_SETTINGS_AUTO_UPDATE</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>T_SETTINGS_AUTO_UPDATE_NO_SERVER</source>
        <translation>No update server is set: updates are not checked.</translation>
    </message>
    <message>
        <source>T_SETTINGS_REMINDER</source>
        <translation>Calibration reminder</translation>
    </message>
    <message>
        <source>T_SETTINGS_RESERVATION</source>
        <translation>Calibration reservation</translation>
    </message>
    <message>
        <source>T_SETTINGS_ICC_VERSION</source>
        <translation>ICC profile version</translation>
    </message>
    <message>
        <source>T_SETTINGS_ICC_FORMAT</source>
        <translation>ICC profile format</translation>
    </message>
    <message>
        <source>T_SETTINGS_VALIDATION</source>
        <translation>Validation patches</translation>
    </message>
    <message>
        <source>T_SETTINGS_VALIDATION_PATCHES</source>
        <translation>Patches in total</translation>
    </message>
    <message>
        <source>T_SETTINGS_SOFTWARE_UPGRADE</source>
        <translation>Software upgrade</translation>
    </message>
    <message>
        <source>T_SETTINGS_HELP</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>T_ALIGN_METER_SENSOR_CLICK_NEXT</source>
        <translation>Place the instrument&apos;s sensor on the patch in the middle of the screen and click Next.</translation>
    </message>
    <message>
        <source>T_PROCEES_AFTER_A_WHILE</source>
        <translation>The calibration then proceeds by itself.</translation>
    </message>
    <message>
        <source>T_COMMUNICATION_ERROR_WITH_METER</source>
        <translation>Calibration failed: the instrument did not respond.</translation>
    </message>
    <message>
        <source>T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY</source>
        <translation>Press Ctrl+Alt+X to stop the run.</translation>
    </message>
    <message>
        <source>T_CALIBRATION_IN_PROGRESS</source>
        <translation>Calibration in progress</translation>
    </message>
    <message>
        <source>T_CALIBRATION_COMPLETED</source>
        <translation>Calibration completed</translation>
    </message>
    <message>
        <source>T_STEP_CHECK_METER</source>
        <translation>Check meter</translation>
    </message>
    <message>
        <source>T_STEP_GAMUT_MAPPING</source>
        <translation>Gamut mapping</translation>
    </message>
    <message>
        <source>T_STEP_GRAY_BALANCE</source>
        <translation>Grey balance</translation>
    </message>
    <message>
        <source>T_STEP_WHITE_POINT</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>T_STEP_BRIGHTNESS</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>T_STEP_3DLUT_CALIBRATION</source>
        <translation>3D LUT calibration</translation>
    </message>
    <message>
        <source>T_STEP_HDR_CALIBRATION</source>
        <translation>HDR calibration</translation>
    </message>
    <message>
        <source>T_STEP_CHECK_STATUS</source>
        <translation>Check status</translation>
    </message>
    <message>
        <source>T_INITIALIZE_COLORMUNKI</source>
        <translation>Turn the ColorMunki&apos;s disk to the calibration position and click Initialize.</translation>
    </message>
    <message>
        <source>T_INITIALIZE_COLORCHECKER</source>
        <translation>Turn the ColorChecker Studio&apos;s disk to the calibration position and click Initialize.</translation>
    </message>
    <message>
        <source>T_COLOR_MUNKI_INITIALIZED</source>
        <translation>The ColorMunki is ready. Turn its disk to the measuring position and click Next.</translation>
    </message>
    <message>
        <source>T_COLORCHECKER_INITIALIZED</source>
        <translation>The ColorChecker Studio is ready. Turn its disk to the measuring position and click Next.</translation>
    </message>
    <message>
        <source>T_K10_AIMING_LIGHT_ON</source>
        <translation>Switch off the K-10&apos;s aiming light, then click Next.</translation>
    </message>
    <message>
        <source>T_ROTARY_DISK_MODE_COLORMUNKI_WRONG</source>
        <translation>Turn the ColorMunki&apos;s rotary disk to the calibration position, then click Initialize.</translation>
    </message>
    <message>
        <source>T_ROTARY_DISK_MODE_COLORCHECKER_WRONG</source>
        <translation>Turn the ColorChecker Studio&apos;s rotary disk to the calibration position, then click Initialize.</translation>
    </message>
    <message>
        <source>T_GS1160B_NOT_INITIALIZED</source>
        <translation>The GS-1160B could not be initialised. Check its connection and click Initialize again.</translation>
    </message>
    <message>
        <source>T_I1PRO2_NOT_INITIALIZED</source>
        <translation>The i1Pro2 could not be initialised. Place it on its calibration tile and click Initialize again.</translation>
    </message>
    <message>
        <source>T_I1PRO3_NOT_INITIALIZED</source>
        <translation>The i1Pro3 could not be initialised. Place it on its calibration tile and click Initialize again.</translation>
    </message>
    <message>
        <source>T_DIFFUSER_RECOVERING_LENS</source>
        <translation>The diffuser covers the lens. Move it away from the lens, then click Next.</translation>
    </message>
    <message>
        <source>T_USER_CALIBRATION_NONE</source>
        <translation>None</translation>
    </message>
    <message>
        <source>T_USER_CALIBRATION_MATRIX</source>
        <translation>User matrix</translation>
    </message>
    <message>
        <source>T_USER_CALIBRATION_MATCH</source>
        <translation>User match</translation>
    </message>
    <message>
        <source>T_DEVICE_NOT_ATTACHED_TO_SCREEN</source>
        <translation>The sensor is not on the screen. Place it on the patch and click Next.</translation>
    </message>
    <message>
        <source>T_NEXT</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>T_BACK</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>T_INITIALIZE</source>
        <translation>Initialize</translation>
    </message>
    <message>
        <source>T_CHANGE_STATE_I1DISPLAY_EMISSION_MODE</source>
        <translation>Swing the i1Display Pro&apos;s diffuser away from the lens, then click Next.</translation>
    </message>
    <message>
        <source>T_OPEN_SLIDER_UNTIL_CLICKS</source>
        <translation>Put the i1Pro2 on its tile, open the slider until it clicks, then click Initialize.</translation>
    </message>
    <message>
        <source>T_OPEN_SLIDER_UNTIL_CLICKS_I1PRO3</source>
        <translation>Put the i1Pro3 on its tile, open the slider until it clicks, then click Initialize.</translation>
    </message>
    <message>
        <source>T_USE_MANUAL_WHITE_POINT</source>
        <translation>Use manual white point</translation>
    </message>
    <message>
        <source>T_CALIBRATOR</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>T_CONTRAST_RATIO</source>
        <translation>Contrast ratio</translation>
    </message>
    <message>
        <source>T_RESET</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>T_START_CALIBRATION</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>T_SYSTEM_LIMITATION_FOR_PELL</source>
        <translation>Two instruments of the same kind are attached. Detach one of them and try again.</translation>
    </message>
    <message>
        <source>Failed to save profile.</source>
        <translation>Failed to save profile.</translation>
    </message>
    <message>
        <source>T_BEFORE</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>T_AFTER</source>
        <translation>After</translation>
    </message>
    <message>
        <source>T_VALIDATION</source>
        <translation>Validation</translation>
    </message>
    <message>
        <source>T_MAIN</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>T_ABOUT_MIN_LEFT</source>
        <translation>About %1 minutes left</translation>
    </message>
    <message>
        <source>T_ABOUT_SEC_LEFT</source>
        <translation>About %1 seconds left</translation>
    </message>
    <message>
        <source>T_VALIDATION_IN_PROGRESS</source>
        <translation>Validation in progress</translation>
    </message>
    <message>
        <source>T_VALIDATION_FAILED</source>
        <translation>The validation failed. Please check the monitor and the instrument and try again.</translation>
    </message>
    <message>
        <source>T_SELECT_PICTUREMODE_GUIDE_STRING</source>
        <translation>Select the picture mode to validate, then click Next.</translation>
    </message>
    <message>
        <source>T_CHECK_METER</source>
        <translation>Check meter</translation>
    </message>
    <message>
        <source>T_DICOM</source>
        <translation>DICOM</translation>
    </message>
    <message>
        <source>T_FAST_MODE</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>T_ACCURATE_MODE</source>
        <translation>Accurate</translation>
    </message>
    <message>
        <source>T_3DLUT_PERFORMS_FAST_ACCURATE</source>
        <translation>Measures fewer patches: a quick calibration that is accurate for most uses.</translation>
    </message>
    <message>
        <source>T_3DLUT_CALIBRATION_MAY_TAKE_LONGER</source>
        <translation>Measures more patches: the calibration may take longer.</translation>
    </message>
    <message>
        <source>T_1D_LUT</source>
        <translation>1D LUT</translation>
    </message>
    <message>
        <source>T_3D_LUT</source>
        <translation>3D LUT</translation>
    </message>
    <message>
        <source>T_HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>T_SETTINGS</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>T_INFORMATIOM</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>T_LAST_CALIB_DATE</source>
        <translation>Last calibration</translation>
    </message>
    <message>
        <source>T_METER_SENSOR</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>T_SUPPORTS_ONLY_ONE_MONITOR</source>
        <translation>Lumivane supports one monitor at a time. Disconnect the other monitors.</translation>
    </message>
    <message>
        <source>T_CAN_NOT_USE_IN_MIRROR_MODE</source>
        <translation>Lumivane cannot be used while displays are mirrored. Turn display mirroring off.</translation>
    </message>
    <message>
        <source>T_SET_MONITOR_RESOLUTION_GREATER_1024X768</source>
        <translation>Set the monitor's resolution to 1024 x 768 or more.</translation>
    </message>
    <message>
        <source>T_COMMUNICATION_EROR_REINIT</source>
        <translation>The connection to the monitor was interrupted. Click OK to connect again.</translation>
    </message>
    <message>
        <source>T_START</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>T_PLEASE_COMPLETE_PREPARATION_STEP</source>
        <translation>Please complete the preparation</translation>
    </message>
    <message>
        <source>T_TUT_CALIBRATE_MONITOR_WITH_PELL</source>
        <translation>Calibrate your monitor with Lumivane</translation>
    </message>
    <message>
        <source>T_TUT_STEP1_PREPARATION</source>
        <translation>Step 1: Preparation</translation>
    </message>
    <message>
        <source>T_TUT_STEP2_TARGET_SETTING</source>
        <translation>Step 2: Target Setting</translation>
    </message>
    <message>
        <source>T_TUT_STEP3_CALIBRATION</source>
        <translation>Step 3: Calibration</translation>
    </message>
    <message>
        <source>T_TUT_STEP4_CALIBRATION_RESULT</source>
        <translation>Step 4: Calibration Result</translation>
    </message>
    <message>
        <source>T_TUT_STEP5_VALIDATION</source>
        <translation>Step 5: Validation</translation>
    </message>
    <message>
        <source>T_TUT_STEP6_VALIDATION_RESULT</source>
        <translation>Step 6: Validation Result</translation>
    </message>
    <message>
        <source>T_TUT_CONNECT_ONLY_1_MONITOR</source>
        <translation>Connect only one monitor to this computer.</translation>
    </message>
    <message>
        <source>T_TUT_CONNECT_USB_CABLE_TO_PC_MONITOR</source>
        <translation>Connect the monitor to this computer with its USB cable.</translation>
    </message>
    <message>
        <source>T_TUT_FOR_USB_C_DONT_CONNECT_USB</source>
        <translation>If the monitor is connected by USB-C, do not connect a USB cable as well.</translation>
    </message>
    <message>
        <source>T_TUT_CONNECT_SUPPORTED_METER</source>
        <translation>Connect a supported measuring instrument.</translation>
    </message>
    <message>
        <source>T_TUT_SET_TARGET_COLOR_GAMUT_BRIGHTNESS</source>
        <translation>Choose the target color gamut, brightness, white point and gamma, then click Start.</translation>
    </message>
    <message>
        <source>T_TUT_CHECK_POSITION_METER</source>
        <translation>Place the instrument on the patch in the middle of the screen and check its position; the calibration then runs by itself.</translation>
    </message>
    <message>
        <source>T_TUT_COMPARE_BEFORE_AFTER</source>
        <translation>Compare the monitor's values before and after the calibration.</translation>
    </message>
    <message>
        <source>T_TUT_CLICK_VALIDATION_FROMMENU_OR_RESULT</source>
        <translation>To check the calibration, click Validation in the menu or on the result screen.</translation>
    </message>
    <message>
        <source>T_TUT_GET_DETAILED_VALIDATION_RESULT</source>
        <translation>See the detailed validation result and save it as a PDF report.</translation>
    </message>
    <message>
        <source>T_QEM_CALIBRATION_REPORT</source>
        <translation>QEM Calibration Report</translation>
    </message>
    <message>
        <source>T_CALIBRATION_DATE</source>
        <translation>Calibration date</translation>
    </message>
    <message>
        <source>T_VALIDATION_RESULT</source>
        <translation>Validation result</translation>
    </message>
    <message>
        <source>T_GRAY_MEASUREMENT_RESULT</source>
        <translation>Grey measurement result</translation>
    </message>
    <message>
        <source>T_GAMMA_CURVE</source>
        <translation>Gamma curve</translation>
    </message>
    <message>
        <source>T_CURRENT</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>T_WHITE_POINT</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>T_MAX_BRIGHTNESS</source>
        <translation>Max brightness</translation>
    </message>
    <message>
        <source>T_BLACK_LEVEL</source>
        <translation>Black level</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
</context>
</TS>
