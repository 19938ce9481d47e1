#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "metrova/CalibratorTypes.h"

// The program's knowledge of measuring instruments as USB devices: one row per
// instrument kind (display name, type, USB ids, whether it is supported), and
// the order in which the hot-plug watcher watches the id pairs.
namespace app::usb {

struct UsbIdPair {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    bool operator==(const UsbIdPair& other) const = default;
};

struct InstrumentRow {
    const char* displayName;      // exact; "" for the watched pair that names no instrument
    eCalibratorType type;
    UsbIdPair ids;
    bool isSupported;
    int watchPosition;            // place in the hot-plug watch list; -1: watched through another row
    const char* labKit;           // the kit that answers for it in the virtual lab; "" for none
};

// The 20 instruments and the watched pair (0x0451, 0x3410), which names no instrument.
std::span<const InstrumentRow> instrumentTable();

// The 20 pairs the instrument watcher follows, in watch order.
std::vector<UsbIdPair> hotPlugWatchList();

// Takes a slot in the watcher but is never announced.
inline constexpr UsbIdPair kUnannouncedWatchedDevice{0x0451, 0x3410};

// The CR-series instruments (CR-100, CR-250) share one pair of ids.
inline constexpr UsbIdPair kCrSeriesIds{0x2799, 0x0002};
bool isCrSeriesCalibrator(std::uint32_t productId, std::uint32_t vendorId);

// The table's display name for the ids (for the CR series: "CR-100"); "" when not in the table.
std::string tableNameForIds(std::uint32_t productId, std::uint32_t vendorId);
// The type for the ids (the CR series gives 15); 0 when not in the table.
eCalibratorType readCalibratorTypeForIds(std::uint32_t productId, std::uint32_t vendorId);
// Exact, case-sensitive; 0 when no row has the name.
eCalibratorType readCalibratorTypeForName(std::string_view displayName);
// "" for 6, 11 and every value outside 1..22.
std::string readCalibratorNameForType(int type);
// The supported column; false for ids not in the table.
bool checkIsCalibratorSupported(std::uint32_t productId, std::uint32_t vendorId);
// The measurement mode an instrument of this type is selected with.
CalibratorMesurementMode calibrationModeForType(int type);

}  // namespace app::usb
