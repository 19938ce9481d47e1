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
        <translation>To run the calibration now, click Calibrate.</translation>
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
        <source>Max</source>
        <translation>Max</translation>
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
        <translation>Press the cancel hot key to stop the run.</translation>
    </message>
    <message>
        <source>T_CALIBRATION_IN_PROGRESS</source>
        <translation>Calibration in progress</translation>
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
</context>
</TS>
