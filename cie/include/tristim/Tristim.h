#pragma once

#include "tristim/ITristim.h"
#include "tristim/TristimExport.h"

extern "C" {

// Type 1 stores a new CIE 1931 handler through out; any other type leaves *out
// as it was. Answers 28 in both cases: success is told by the pointer.
TRISTIM_EXPORT int GetTristim(ITristim** out, T_E_CIETYPE type);

// Destroys a handler made by GetTristim; a null handler is ignored. Answers 28.
TRISTIM_EXPORT int ReleaseTristim(ITristim* handler, T_E_CIETYPE type);
}
