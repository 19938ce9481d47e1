#pragma once

#include <cstdint>

// One measurement of an instrument. The instrument library, the engine and the
// main program exchange this record, so its fields keep their order and widths.
// Only X, Y and Z (Y in cd/m^2) carry a measurement; the other fields are spare.
struct CalibratorOutputInformation {
    double spareValue1 = 0.0;
    double spareValue2 = 0.0;
    double spareValue3 = 0.0;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double spareValue4 = 0.0;
    std::int32_t spareInt1 = 0;
    std::int32_t spareInt2 = 0;
    std::int32_t spareInt3 = 0;
};
