#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "models/MonitorModelInformation.h"

// Pieces that several generation templates share.
namespace app::models {

// The thirteen SDR durations ("HH:MM:SS") of a template.
struct SdrDurations {
    const char* simple;
    const char* oneD;
    const char* fast3D;
    const char* accurate3D;
    const char* dicom;
    const char* validationBasic;
    const char* validationIso12646;
    const char* simpleWithLutProfile;
    const char* dicomWithLutProfile;
    const char* oneDWithLutProfile;
    const char* threeDWithLutProfile;
    const char* accurate3DWithLutProfile;
    const char* fast3DWithLutProfile;
};

struct HdrDurations {
    const char* pq;
    const char* hlg;
    const char* pqWithLutProfile;
    const char* hlgWithLutProfile;
};

// Gamut lists shared by several templates.
// Native, sRGB, SMPTE-C, EBU, REC709, then `extra` when given, then Manual.
std::vector<T_E_GAMUT_TYPE> standardGamutList(T_E_GAMUT_TYPE extra = GAMUT_NONE);
// Native, sRGB, BT.709, P3-D65, BT.2020, Manual.
std::vector<T_E_GAMUT_TYPE> wideGamutList();

// Brightness lists (cd/m², 1000 for Max) shared by several templates.
std::vector<std::int32_t> officeBrightnessList();         // 80 ... 200
std::vector<std::int32_t> fineBrightnessList();           // 40, 60 ... 200
std::vector<std::int32_t> brightBrightnessList();         // 140 ... 400
std::vector<std::int32_t> dicomModelBrightnessList();     // 250 ... 600
std::vector<std::int32_t> standardDicomBrightnessList();  // 150 ... 200, for the DICOM tab
std::vector<std::int32_t> brightDicomBrightnessList();    // 250 ... 500, for the DICOM tab

// A default-constructed, reset record with an empty model id and the release year.
T_S_MONITOR_MODEL_INFORMATION startModelDefinition(std::string_view releaseYear);

void setSdrDurations(T_S_MONITOR_MODEL_INFORMATION& record, const SdrDurations& durations);
void setHdrDurations(T_S_MONITOR_MODEL_INFORMATION& record, const HdrDurations& durations);

// The eight contrast-ratio choices 0 to 7 and the white contrast ratio each sets.
void addContrastRatioOptions(T_S_MONITOR_MODEL_INFORMATION& record);

// Peak-brightness choices 1 to 5, mapped to the monitor's own level codes (-1 for 0).
void addPeakBrightnessLevelCodes(T_S_MONITOR_MODEL_INFORMATION& record);

// The knee/clip rows of the Normal, High and Very High peak-brightness choices.
void addKneeClipRows(T_S_MONITOR_MODEL_INFORMATION& record);

// The HDR picture-mode page of the picture-mode templates: 5, 6 with default 5.
void setHdrPictureModes(T_S_MONITOR_MODEL_INFORMATION& record);

// The same picture-mode list and default on the 1D LUT and the 3D LUT page.
void setLutPagePictureModes(T_S_MONITOR_MODEL_INFORMATION& record, const std::vector<T_E_PICTUREMODE>& modes,
                            T_E_PICTUREMODE defaultMode);

// What the second generation and the later full form share: picture-mode
// selection with internal patterns, chip, calibration and back-light codes, the
// durations (the shorter 1D tier for the 3D LUT models), the HDR pages carried
// with HDR off, MaxCLL choices, peak-brightness level codes, knee rows and the
// contrast-ratio choices.
void applyPictureModeTemplate(T_S_MONITOR_MODEL_INFORMATION& record, bool hasShorterOneDTier);

// One gamut for the default of the 1D LUT, 3D LUT and HDR tabs.
void setDefaultGamuts(T_S_MONITOR_MODEL_INFORMATION& record, T_E_GAMUT_TYPE defaultGamut);

}  // namespace app::models
