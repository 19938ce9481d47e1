// The extern "C" entry points of libProfex.
#include "profex/Profex.h"

#include "handler/CICMHandler.h"

int GetICMHandler(IProfex** out) {
    if (out == nullptr) return PROFEX_FAILURE;
    try {
        *out = new profex::CICMHandler();
    } catch (...) {
        return PROFEX_FAILURE;
    }
    return PROFEX_SUCCESS;
}

int ReleaseICMHandler(IProfex* handler) {
    // CICMHandler is the only class behind IProfex.
    delete static_cast<profex::CICMHandler*>(handler);
    return PROFEX_SUCCESS;
}
