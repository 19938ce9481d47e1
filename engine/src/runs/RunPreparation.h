#pragma once

// Steps every run body starts with.
namespace tintor {

// Re-initialises the maker's calibrator and lets the instrument calibrate itself,
// with the waits the instruments need after each.
void prepareInstrumentForRun();

// Clears the brightness-check flags the measurement code reads.
void clearBrightnessCheckFlags();

}  // namespace tintor
