#pragma once

#include <cstdint>

// Instrument type numbers. 6 and 11 are not used; 1 and 2 have no class.
enum eCalibratorType : std::int32_t {
    e_CALIBRATOR_NONE = 0,
    e_CALIBRATOR_SPYDER3 = 1,
    e_CALIBRATOR_SPYDER4 = 2,
    e_CALIBRATOR_SPYDER5 = 3,
    e_CALIBRATOR_SPYDERX = 4,
    e_CALIBRATOR_SPYDERX2 = 5,
    e_CALIBRATOR_I1DISPLAY2 = 7,
    e_CALIBRATOR_COLORMUNKI = 8,
    e_CALIBRATOR_I1DISPLAY_PRO = 9,
    e_CALIBRATOR_I1D3L = 10,
    e_CALIBRATOR_COLORCHECKER_STUDIO = 12,
    e_CALIBRATOR_KEST = 13,
    e_CALIBRATOR_I1PRO2 = 14,
    e_CALIBRATOR_CR100 = 15,
    e_CALIBRATOR_CR250 = 16,
    e_CALIBRATOR_CA210 = 17,
    e_CALIBRATOR_CA410 = 18,
    e_CALIBRATOR_BUILT_IN_SENSOR = 19,
    e_CALIBRATOR_GS1160B = 20,
    e_CALIBRATOR_K10A = 21,
    e_CALIBRATOR_I1PRO3 = 22,
};

// Measurement modes (32-bit). Named values are the ones in use.
enum CalibratorMesurementMode : std::int32_t {
    e_MODE_UNSPECIFIED = 0,
    e_MODE_GENERIC = 5,
    e_MODE_STUDIO_REFLECTANCE = 6,
    e_MODE_STUDIO_EMISSION = 7,
    e_MODE_STUDIO_AMBIENT = 8,
    e_MODE_STUDIO_SCANNING = 9,
    e_MODE_DISPLAY3_DISPLAY = 10,
    e_MODE_DISPLAY3_AMBIENT = 11,
    e_MODE_I1PRO_IDLE = 12,
    e_MODE_I1PRO_EMISSION = 15,
    e_MODE_I1PRO3_IDLE = 20,
    e_MODE_I1PRO3_EMISSION = 23,
    e_MODE_DEFAULT = 28,
};

// The monitor's backlight technology; each instrument class reads the values it knows.
enum eBackLightPanelType : std::int32_t {};

// Target position of the monitor's built-in sensor.
enum T_E_SENSOR_POSITION : std::int32_t {
    e_SENSOR_POSITION_OUT = 1,
    e_SENSOR_POSITION_MEASURING = 2,
};
