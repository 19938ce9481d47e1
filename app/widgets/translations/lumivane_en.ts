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
</context>
</TS>
