/*
 * Maps exact model names to constant tables of sensor reference values, several models sharing one
 * table. The three tables list the same patches in the same order: black, the three primaries,
 * four greys, white, then yellow, magenta and cyan. Callers take patches by position, so a
 * reordered row would pair a reading with the wrong reference.
 */
#include "models/ReferenceSensorTables.h"

#include <utility>

namespace app::models {
namespace {

// Wide-gamut panels of the 3D LUT family.
constexpr ReferenceTable kWideGamutPanelTable{{
    {0, 0, 0, 0.2661, 0.2800, 0.3049},
    {255, 0, 0, 233.3793, 108.2662, 2.0190},
    {0, 255, 0, 128.5785, 334.3764, 22.0938},
    {0, 0, 255, 95.0594, 38.1973, 499.5497},
    {32, 32, 32, 5.0098, 5.2709, 5.7404},
    {64, 64, 64, 22.0623, 23.2124, 25.2796},
    {128, 128, 128, 100.4152, 105.6495, 115.0584},
    {192, 192, 192, 244.6359, 257.3880, 280.3104},
    {255, 255, 255, 456.4850, 480.2800, 523.0527},
    {255, 255, 0, 361.6917, 442.3627, 23.8079},
    {255, 0, 255, 328.1726, 146.1836, 501.2638},
    {0, 255, 255, 223.3718, 372.2938, 521.3386},
}};

// The HDR panel with the deepest black.
constexpr ReferenceTable kHdrPanelTable{{
    {0, 0, 0, 0.0475, 0.0500, 0.0545},
    {255, 0, 0, 278.4213, 123.0993, 2.0717},
    {0, 255, 0, 96.1580, 337.6086, 35.2168},
    {0, 0, 255, 95.0410, 33.3921, 500.8150},
    {32, 32, 32, 4.9291, 5.1860, 5.6478},
    {64, 64, 64, 22.4772, 23.6488, 25.7549},
    {128, 128, 128, 103.1071, 108.4818, 118.1429},
    {192, 192, 192, 251.5193, 264.6302, 288.1975},
    {255, 255, 255, 469.5252, 494.0000, 537.9945},
    {255, 255, 0, 374.5317, 460.6579, 37.2340},
    {255, 0, 255, 373.4148, 156.4414, 502.8322},
    {0, 255, 255, 191.1515, 370.9507, 535.9773},
}};

// The 32-inch HDR panel and the scheduled mode-LUT panel.
constexpr ReferenceTable kSlimPanelTable{{
    {0, 0, 0, 0.3041, 0.3200, 0.3485},
    {255, 0, 0, 223.2968, 105.3743, 2.6610},
    {0, 255, 0, 128.5805, 323.3864, 24.1034},
    {0, 0, 255, 91.9476, 38.1993, 481.7820},
    {32, 32, 32, 4.9095, 5.1654, 5.6254},
    {64, 64, 64, 21.4646, 22.5835, 24.5947},
    {128, 128, 128, 97.5322, 102.6162, 111.7550},
    {192, 192, 192, 237.5465, 249.9290, 272.1871},
    {255, 255, 255, 443.2166, 466.3200, 507.8494},
    {255, 255, 0, 351.5732, 428.4407, 26.4159},
    {255, 0, 255, 314.9402, 143.2536, 484.0945},
    {0, 255, 255, 220.2239, 361.2657, 505.5369},
}};

// Rows hold pointers so that models can share a table without repeating it; the tables have static
// storage, so the addresses stay valid. Names are compared whole, which is why "27LVX03-L2L" needs
// a row beside "27LVX03". The same six names appear in SensorPictureModels.cpp, so a change here
// has to be matched there.
constexpr std::pair<std::string_view, const ReferenceTable*> kTableModels[] = {
    {"32LVX02", &kWideGamutPanelTable}, {"27LVX03", &kWideGamutPanelTable}, {"27LVX03-L2L", &kWideGamutPanelTable},
    {"27LVH03", &kHdrPanelTable},       {"32LVH04", &kSlimPanelTable},      {"27LVR05", &kSlimPanelTable},
};

}  // namespace

std::optional<ReferenceTable> referenceSensorTable(std::string_view modelName) {
    for (const auto& [model, table] : kTableModels) {
        // Returns a copy, so a caller can alter its table without touching the shared one. For
        // example, "27LVR05" gets the slim panel table, whose white patch has Y 466.32.
        if (model == modelName) return *table;
    }
    return std::nullopt;
}

}  // namespace app::models
