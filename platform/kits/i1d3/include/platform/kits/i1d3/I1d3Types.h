#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Records and statuses both i1Display3 kits share.
using i1d3Handle = std::uintptr_t;
using i1d3Status = std::int32_t;

inline constexpr i1d3Status i1d3Success = 0;
inline constexpr i1d3Status i1d3ErrInvalidArgument = -100;
inline constexpr i1d3Status i1d3ErrNoDeviceFound = -102;
inline constexpr i1d3Status i1d3ErrDeviceNotOpen = -504;
inline constexpr i1d3Status i1d3ErrMeasurementFailed = -517;
inline constexpr i1d3Status i1d3ErrCalibrationNotFound = -600;
inline constexpr i1d3Status i1d3ErrNoMeasurement = -702;

// Size of the kit's text buffers (toolkit version, serial number, error text).
inline constexpr std::size_t i1d3TextSize = 256;

// One entry of the kit's calibration list. Sources: 0 factory, 1 generic CMF,
// 2 custom CMF, 3 generic display type, 4 user-supplied EDR.
struct i1d3CALIBRATION_ENTRY {
    std::int32_t calSource = 0;
    std::uint8_t reserved[12] = {};
    char fileName[512] = {};
    char displayName[64] = {};
    char displayMfg[64] = {};
    char displayModel[64] = {};
    char key[32] = {};                 // the calibration's name
    std::int16_t edrDisplayType = 0;   // the technology id
};
static_assert(offsetof(i1d3CALIBRATION_ENTRY, fileName) == 16);
static_assert(offsetof(i1d3CALIBRATION_ENTRY, displayName) == 528);
static_assert(offsetof(i1d3CALIBRATION_ENTRY, displayMfg) == 592);
static_assert(offsetof(i1d3CALIBRATION_ENTRY, displayModel) == 656);
static_assert(offsetof(i1d3CALIBRATION_ENTRY, key) == 720);
static_assert(offsetof(i1d3CALIBRATION_ENTRY, edrDisplayType) == 752);

struct i1d3Yxy {
    double Y = 0.0;
    double x = 0.0;
    double y = 0.0;
};

struct i1d3AMBIENT {
    double lux = 0.0;
};

namespace platform::kits::i1d3 {

enum class Kit { Framework, LKit };

// What the lab and tests set for a kit: its calibration list (the kit's own
// until set; an empty list restores it), and the entry selected last. The script's "i1Display3.attached"
// or "i1Display3L.attached" sets the number of instruments, "<kit>.diffuser"
// the diffuser byte.
void setCalibrationList(Kit kit, std::vector<i1d3CALIBRATION_ENTRY> entries);
std::optional<i1d3CALIBRATION_ENTRY> selectedCalibration(Kit kit);
// An entry filled from texts, each cut to its field.
i1d3CALIBRATION_ENTRY makeCalibrationEntry(std::int32_t source, const std::string& name, std::int16_t technologyId = 0);

}  // namespace platform::kits::i1d3
