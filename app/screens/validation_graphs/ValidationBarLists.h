#pragma once

#include <cstddef>
#include <cstdint>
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

// The colour bars of a validation type: the 120 of ISO 12646 (type 2), else
// the 24 of the basic validation.
std::size_t colourBarCount(std::int32_t validationType);

// Grey balance: the 21 grey steps in their drive colours, as tall as their colour difference.
BarList greyBalanceBars(const ValidationResultInfo& result);
// Colour difference: the record's colour patches from entry 21 on, colourBarCount
// of them, in their drive colours.
BarList colourDifferenceBars(const ValidationResultInfo& result, std::int32_t validationType);
// The value that stands at the top of a bar graph: 10, or when a bar reaches
// higher the next multiple of 5, so that no bar is cut by the axis top.
double barGraphTop(const BarList& bars);

// HDR grey balance: the 33 input levels as greys of their code depth (8-bit
// codes over 255, 10-bit over 1023), as tall as their ΔITP.
BarList hdrGreyBalanceBars(const sHDRValidation& table);

}  // namespace app::validation
