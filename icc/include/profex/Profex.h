#pragma once

#include "profex/IProfex.h"
#include "profex/ProfexExport.h"

extern "C" {

// Stores a new ICC helper through out. Answers PROFEX_SUCCESS, or
// PROFEX_FAILURE when out is null or no helper could be made.
PROFEX_EXPORT int GetICMHandler(IProfex** out);

// Frees a helper made by GetICMHandler; a null pointer is ignored. Answers PROFEX_SUCCESS.
PROFEX_EXPORT int ReleaseICMHandler(IProfex* handler);
}
