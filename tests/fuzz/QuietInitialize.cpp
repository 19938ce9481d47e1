// The start of every libFuzzer target without a start of its own: readers log
// each refusal, so the logs are kept quiet.
#include "FuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::quietLogs();
    return 0;
}
