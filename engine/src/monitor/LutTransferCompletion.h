#pragma once

#include <cstdint>

#include "monitor/Registers.h"

// Waiting for the monitor to report a transfer taken and applied (status 2).
namespace tintor::monitor {

// Reads the gamma-LUT status up to `reads` times, 50 ms apart, until it is 2:
// 0 then. A failed read gives `failedRead`; no status 2 after the last read
// gives -12. The error answer (status 1) does not end the poll.
std::int32_t pollGammaLutApplied(int reads, std::int32_t failedRead = kLutTransferFailed);

}  // namespace tintor::monitor
