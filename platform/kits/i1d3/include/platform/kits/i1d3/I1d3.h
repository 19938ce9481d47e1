#pragma once

#include "platform/kits/i1d3/I1d3Types.h"

// The i1d3 framework's calls, as the i1Display3 class makes them; statuses are 0 on success.
i1d3Status i1d3Initialize();
i1d3Status i1d3Destroy();
i1d3Status i1d3GetToolkitVersion(char (&version)[i1d3TextSize]);
std::int32_t i1d3GetNumberOfDevices();
i1d3Status i1d3GetDeviceHandle(std::int32_t index, i1d3Handle* device);
// Opens nest: a device stays open until every open has its close.
i1d3Status i1d3DeviceOpen(i1d3Handle device);
i1d3Status i1d3DeviceClose(i1d3Handle device);
i1d3Status i1d3SetSupportFilePath(i1d3Handle device, const char* path);
// The list stays the kit's until the next call.
i1d3Status i1d3GetCalibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list);
i1d3Status i1d3GetCalibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration);
i1d3Status i1d3SetCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration);
i1d3Status i1d3GetSerialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]);
i1d3Status i1d3SetIntegrationTime(i1d3Handle device, double seconds);
i1d3Status i1d3SetTargetLCDTime(i1d3Handle device, double seconds);
i1d3Status i1d3SetMeasurementMode(i1d3Handle device, std::int32_t mode);
i1d3Status i1d3Measure(i1d3Handle device, std::int32_t parameter, std::int32_t mode, i1d3Yxy* result);
i1d3Status i1d3GetLastMeasurement(i1d3Handle device, std::int32_t first, std::int32_t second, double xyz[3]);
i1d3Status i1d3MeasureAmbient(i1d3Handle device, i1d3AMBIENT* result);
i1d3Status i1d3SetLEDControl(i1d3Handle device, std::int32_t mode, std::int32_t count, double onTime, double offTime);
i1d3Status i1d3ReadDiffuserPosition(i1d3Handle device, unsigned char* position);
