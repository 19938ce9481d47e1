/*
 * Answers questions about instruments from one constant table. Lookups by ids, name or type scan
 * it from the top and take the first match, so the order of rows matters where two share ids. Rows
 * of type e_CALIBRATOR_NONE count for the watch list but are passed over by those lookups. The
 * measurement mode comes from a separate switch, so a new instrument kind may need a change in
 * both places.
 */
#include "usb/InstrumentIdentity.h"

#include <algorithm>
#include <array>

#include "metrova/KestUsbIds.h"

namespace app::usb {
namespace {

constexpr std::uint16_t kKest = metrova::kKestUsbVendorId;

// clang-format off
constexpr std::array<InstrumentRow, 21> kRows{{
    // Spyder3 and Spyder4 are watched but no instrument of the system: no class drives them.
    {"",                         e_CALIBRATOR_NONE,                 {0x085C, 0x0300}, false,  2, ""},
    {"",                         e_CALIBRATOR_NONE,                 {0x085C, 0x0400}, false,  3, ""},
    {"Spyder5",                  e_CALIBRATOR_SPYDER5,              {0x085C, 0x0500}, true,   9, "Spyder5"},
    {"SpyderX",                  e_CALIBRATOR_SPYDERX,              {0x085C, 0x0A00}, true,   4, "SpyderX"},
    {"SpyderX2",                 e_CALIBRATOR_SPYDERX2,             {0x085C, 0x0A0A}, true,  18, "SpyderX2"},
    {"i1Display2",               e_CALIBRATOR_I1DISPLAY2,           {0x0971, 0x2003}, true,   0, ""},
    {"ColorMunki",               e_CALIBRATOR_COLORMUNKI,           {0x0971, 0x2007}, true,   5, ""},
    {"i1Display Pro",            e_CALIBRATOR_I1DISPLAY_PRO,        {0x0765, 0x5020}, true,   1, "i1Display3"},
    {"i1d3L",                    e_CALIBRATOR_I1D3L,                {0x0765, 0x600A}, true,  19, "i1Display3L"},
    {"colorcheckerStudio",       e_CALIBRATOR_COLORCHECKER_STUDIO,  {0x0765, 0x6008}, true,  17, "i1Studio"},
    {"Kest Calibrator",          e_CALIBRATOR_KEST,                 {kKest, metrova::kKestCalibratorUsbProductId}, true, 6, ""},
    {"i1Pro2",                   e_CALIBRATOR_I1PRO2,               {0x0971, 0x2000}, true,   7, "i1Pro2"},
    {"CR-100",                   e_CALIBRATOR_CR100,                {0x2799, 0x0002}, true,  10, ""},
    {"CR-250",                   e_CALIBRATOR_CR250,                {0x2799, 0x0002}, true,  -1, ""},
    {"CA-210",                   e_CALIBRATOR_CA210,                {0x0686, 0x1002}, false, 11, ""},
    {"CA-410",                   e_CALIBRATOR_CA410,                {0x132B, 0x210D}, true,  12, ""},
    {"COLOR CALIBRATION SENSOR", e_CALIBRATOR_BUILT_IN_SENSOR,      {kKest, metrova::kBuiltInSensorUsbProductId}, true, 13, ""},
    {"GS1160B",                  e_CALIBRATOR_GS1160B,              {0x10C4, 0xEA61}, true,  14, "GS1160B"},
    {"K10-A",                    e_CALIBRATOR_K10A,                 {0x0403, 0x6001}, true,  15, "K10"},
    {"i1Pro3",                   e_CALIBRATOR_I1PRO3,               {0x0765, 0x6009}, true,  16, "i1Pro3"},
    {"",                         e_CALIBRATOR_NONE,                 kUnannouncedWatchedDevice, false, 8, ""},
}};
// clang-format on

bool isNamed(const InstrumentRow& row) { return row.type != e_CALIBRATOR_NONE; }

// The first named row with these ids (the CR-100 row for the CR series).
const InstrumentRow* rowForIds(std::uint32_t productId, std::uint32_t vendorId) {
    // Both CR rows match 0x2799 and 0x0002, so CR-250 is never found by ids, only by name or type.
    // The 16-bit ids in the row are widened for the comparison, so an argument such as 0x12799
    // matches nothing instead of being cut down to 0x2799.
    const auto found = std::find_if(kRows.begin(), kRows.end(), [&](const InstrumentRow& row) {
        return isNamed(row) && row.ids.productId == productId && row.ids.vendorId == vendorId;
    });
    // The pointer leads into the constant table, so it stays valid after the return.
    return found == kRows.end() ? nullptr : &*found;
}

}  // namespace

std::span<const InstrumentRow> instrumentTable() { return kRows; }

std::vector<UsbIdPair> hotPlugWatchList() {
    std::vector<const InstrumentRow*> watched;
    for (const InstrumentRow& row : kRows) {
        // Leaves out CR-250, whose position is -1, so the pair it shares with CR-100 is watched
        // once. The other 20 rows hold positions 0 to 19.
        if (row.watchPosition >= 0) watched.push_back(&row);
    }
    // Sorts pointers and leaves the table itself in the order the lookups rely on. The positions
    // must stay distinct, because std::sort does not keep equal elements in order. The result
    // starts with i1Display2 at 0, then i1Display Pro at 1.
    std::sort(watched.begin(), watched.end(),
              [](const InstrumentRow* left, const InstrumentRow* right) { return left->watchPosition < right->watchPosition; });
    std::vector<UsbIdPair> pairs;
    for (const InstrumentRow* row : watched) pairs.push_back(row->ids);
    return pairs;
}

bool isCrSeriesCalibrator(std::uint32_t productId, std::uint32_t vendorId) {
    return productId == kCrSeriesIds.productId && vendorId == kCrSeriesIds.vendorId;
}

std::string tableNameForIds(std::uint32_t productId, std::uint32_t vendorId) {
    // Support is not considered here: CA-210 gets its name from its ids although
    // checkIsCalibratorSupported refuses it.
    const InstrumentRow* row = rowForIds(productId, vendorId);
    return row != nullptr ? row->displayName : "";
}

eCalibratorType readCalibratorTypeForIds(std::uint32_t productId, std::uint32_t vendorId) {
    const InstrumentRow* row = rowForIds(productId, vendorId);
    return row != nullptr ? row->type : e_CALIBRATOR_NONE;
}

eCalibratorType readCalibratorTypeForName(std::string_view displayName) {
    for (const InstrumentRow& row : kRows) {
        // An exact comparison, so "spyderx" finds nothing. This lookup can give the CR-250 type,
        // which the one by ids cannot.
        if (isNamed(row) && displayName == row.displayName) return row.type;
    }
    return e_CALIBRATOR_NONE;
}

std::string readCalibratorNameForType(int type) {
    for (const InstrumentRow& row : kRows) {
        if (isNamed(row) && row.type == type) return row.displayName;
    }
    return "";
}

bool checkIsCalibratorSupported(std::uint32_t productId, std::uint32_t vendorId) {
    const InstrumentRow* row = rowForIds(productId, vendorId);
    // False covers two cases, ids that no named row has and a row marked as not supported, such as
    // CA-210.
    return row != nullptr && row->isSupported;
}

CalibratorMesurementMode calibrationModeForType(int type) {
    // Independent of the table: e_CALIBRATOR_SPYDER3 has a mode here though no row carries that
    // type. Types without a case of their own, such as Spyder5 and Kest, get e_MODE_GENERIC, and
    // so does an unknown number.
    switch (type) {
        case e_CALIBRATOR_SPYDER3: return e_MODE_DEFAULT;
        case 6:
        case e_CALIBRATOR_I1DISPLAY2: return e_MODE_UNSPECIFIED;
        case e_CALIBRATOR_COLORMUNKI:
        case e_CALIBRATOR_COLORCHECKER_STUDIO: return e_MODE_STUDIO_EMISSION;
        case e_CALIBRATOR_I1DISPLAY_PRO: return e_MODE_DISPLAY3_DISPLAY;
        case e_CALIBRATOR_I1PRO2: return e_MODE_I1PRO_EMISSION;
        case e_CALIBRATOR_I1PRO3: return e_MODE_I1PRO3_EMISSION;
        default: return e_MODE_GENERIC;
    }
}

}  // namespace app::usb
