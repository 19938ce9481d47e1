#pragma once

#include "platform/kits/i1d3/I1d3Types.h"

// The i1Display3 L kit's calls (libi1d3LSdk), as the i1d3L class makes them;
// statuses are 0 on success.
i1d3Status i1d3LInitialize();
i1d3Status i1d3LDestroy();
i1d3Status i1d3LGetToolkitVersion(char (&version)[i1d3TextSize]);
std::int32_t i1d3LGetNumberOfDevices();
i1d3Status i1d3LGetDeviceHandle(std::int32_t index, i1d3Handle* device);
i1d3Status i1d3LDeviceOpen(i1d3Handle device);
i1d3Status i1d3LDeviceClose(i1d3Handle device);
i1d3Status i1d3LGetCalibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list);
i1d3Status i1d3LGetCalibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration);
i1d3Status i1d3LSetCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration);
i1d3Status i1d3LGetSerialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]);
i1d3Status i1d3LMeasureXYZ(i1d3Handle device, std::int32_t parameter, double xyz[3]);
i1d3Status i1d3LGetLastMeasurement(i1d3Handle device, std::int32_t kind, double xyz[3]);
// The text of the device's last error, terminated, within `*length` bytes; `*length` becomes its length.
i1d3Status i1d3LGetLastError(i1d3Handle device, char* text, std::int32_t* length);
