#pragma once

#include <cstdint>

// libmkusb's calls, as the spectrometer class makes them. The measurement and
// search calls answer true on success.
inline constexpr int MK_NAME_SIZE = 256;

// Data items of mk_GetData.
inline constexpr int MK_ITEM_X = 3;
inline constexpr int MK_ITEM_Y = 4;
inline constexpr int MK_ITEM_Z = 5;
// Data items of mk_flk_GetData; MK_FLK_FREQUENCY is a float.
inline constexpr int MK_FLK_PERCENT = 14;
inline constexpr int MK_FLK_FREQUENCY = 257;
inline constexpr int MK_FLK_INDEX = 258;
inline constexpr int MK_FLK_JEITA = 259;

// Starts the kit; it does not start without an installed instrument (no lab, no kit).
bool mk_Init(int mode, int timeoutMilliseconds);
void mk_Close();
int mk_GetDeviceCnt();
bool mk_FindFirst(char (&name)[MK_NAME_SIZE]);
bool mk_FindNext(char (&name)[MK_NAME_SIZE]);
void mk_FindClose();
// The device's handle, or -1.
int mk_OpenSpDev(const char* name);
bool mk_GetOptSnByName(const char* name, char (&serialNumber)[MK_NAME_SIZE]);
void mk_CloseSpDev(int handle);

bool mk_Msr_SetLightModeFlt(int handle, int enable, float frequency);
bool mk_Msr_SetLightMode_AutoExp(int handle, int enable);
bool mk_Msr_SetLightMode_CycleNumber(int handle, int cycles);
bool mk_Msr_SetLightMode_PreScanPara(int handle, float first, float second);
bool mk_Msr_SetAutoExpLevel(int handle, int enable, int level);
bool mk_Msr_SetLightMode_SamplingMode(int handle, int mode, int parameter);
bool mk_Msr_SetCMCH(int handle, int channel);
bool mk_senr_Msr_Capture(int handle, int count, int timeoutMilliseconds);
bool mk_GetData(int handle, int item, float* value);

bool mk_Msr_AutoDarkCtrl(int handle, int enable);
bool mk_Msr_SetExpMode(int handle, int mode);
bool mk_Msr_SetMaxExpTime(int handle, int microseconds);
bool mk_senr_Msr_Dark(int handle);

// The correction matrix kept under `index`, as the kit's text of at most 255
// characters: read into `matrix`, or replaced by `matrix`.
bool mk_Msr_GetCorrMatrixPara(int handle, int index, char (&matrix)[MK_NAME_SIZE]);
bool mk_Msr_SetCorrMatrixPara(int handle, int index, const char* matrix);
// Rescans the bus for spectrometers; false when the kit is not started.
bool mk_SpDevScan();

bool mk_flk_SetPara(int handle, int mode, int sampleRate, int first, int second);
bool mk_flk_Capture(int handle, int count, int first, int second);
bool mk_flk_GetData(int handle, int item, float* value);

// What the lab and tests read: the script's "GS1160B.attached" sets the number
// of spectrometers; values queued under "mk_flk_GetData.<item>" are handed out
// by the flicker fetches before the kit's own (a virtual display at 60 Hz).
