#pragma once

#include <cstdint>

namespace app::records {

// Results of the profile handler's file operations.
enum HandlerResult : std::int32_t {
    kHandlerDone = 0,
    kHandlerFileExists = 1,        // the target file exists already; nothing was written
    kHandlerFileMissing = 2,       // the file to delete does not exist
    kHandlerNotInitialized = 3,
    kHandlerFailed = 5,            // the file system refused, or a name left nothing usable
};

}  // namespace app::records
