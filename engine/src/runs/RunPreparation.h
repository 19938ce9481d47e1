#pragma once

#include <cstdint>

// Steps every run body starts with.
namespace tintor {

// Re-initialises the maker's calibrator and lets the instrument calibrate itself,
// with the waits the instruments need after each.
void prepareInstrumentForRun();

// Clears the brightness-check flags the measurement code reads.
void clearBrightnessCheckFlags();

}  // namespace tintor

namespace tintor {
// Shows white for the panel-frequency measurement of the instruments that need it.
std::int32_t funcGetPanelFrequency();
}  // namespace tintor
