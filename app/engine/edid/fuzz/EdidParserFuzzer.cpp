// libFuzzer entry for the EDID block parser: any bytes, any length.
#include <cstddef>
#include <cstdint>
#include <span>

#include "edid/EDID.h"
#include "platform/Logger.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    platform::log::setEchoToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const app::edid::EdidParseResult result =
        app::edid::EDID::parsedDictionaryForEDID(std::span<const std::uint8_t>(data, size));
    if (result.dictionary.has_value() != (result.status == app::edid::EdidParseStatus::Parsed)) {
        __builtin_trap();
    }
    return 0;
}
