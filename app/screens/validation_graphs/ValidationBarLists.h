#pragma once

#include <cstddef>
#include <vector>

#include <QColor>

#include "tintor/ResultRecords.h"

namespace app::validation {

// The two parallel lists a bar graph is handed, in bar order: one colour and
// one height (a colour difference) per bar.
struct BarList {
    std::vector<QColor> colorKeys;
    std::vector<double> colorValues;
};

// The colour patches the run measured, told by the record: 120 when its entries
// 21 to 140 hold the ISO 12646 patch codes, else the 24 of the basic validation.
std::size_t measuredColourPatchCount(const ValidationResultInfo& result);

// Grey balance: the 21 grey steps in their drive colours, as tall as their colour difference.
BarList greyBalanceBars(const ValidationResultInfo& result);
// Colour difference: the measured colour patches (24 or 120) in their drive colours.
BarList colourDifferenceBars(const ValidationResultInfo& result);
// HDR grey balance: the 33 input levels as greys of their code depth (8-bit
// codes over 255, 10-bit over 1023), as tall as their ΔITP.
BarList hdrGreyBalanceBars(const sHDRValidation& table);

}  // namespace app::validation
