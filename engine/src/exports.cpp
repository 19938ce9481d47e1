// The extern "C" entry points of libTintor.
#include <new>

#include "frame/RunThreads.h"
#include "tintor/DIRIEngWrapper.h"

extern "C" int GetMCCEngWrapperObj(DIRIEngWrapper** out) {
    if (out == nullptr) {
        return eEngineOperationFailed;
    }
    *out = new (std::nothrow) DIRIEngWrapper;
    // A failed nothrow allocation leaves null in the caller's pointer and is reported through the
    // code.
    return *out != nullptr ? eEngineSuccess : eEngineNoMemory;
}

extern "C" int ReleaseMCCEngWrapperObj(DIRIEngWrapper* wrapper) {
    if (wrapper != nullptr) {
        // Must run before the delete, while the object still exists; a null wrapper counts as
        // success.
        wrapper->ReleaseEngWrapper();
        delete wrapper;
    }
    return eEngineSuccess;
}

extern "C" int JoinEngineRunThread(EngineThreadHandle thread) { return tintor::frame::joinRunThread(thread); }
