// The extern "C" entry points of libTristim.
#include "tristim/Tristim.h"

#include "handler/CCIE1931Handler.h"

int GetTristim(ITristim** out, T_E_CIETYPE type) {
    if (out == nullptr || type != eCIEType1931) {
        return TRISTIM_SUCCESS;
    }
    try {
        *out = new tristim::CCIE1931Handler();
    } catch (...) {
        // Nothing stored: the caller tells failure by the pointer.
    }
    return TRISTIM_SUCCESS;
}

int ReleaseTristim(ITristim* handler, T_E_CIETYPE /*type*/) {
    // CCIE1931Handler is the only class behind ITristim.
    delete static_cast<tristim::CCIE1931Handler*>(handler);
    return TRISTIM_SUCCESS;
}
