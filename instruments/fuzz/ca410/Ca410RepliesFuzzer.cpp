// libFuzzer entry for the CA-410's reply parsing: any bytes as one reply line.
// A measurement read from it holds three finite numbers; the texts taken from
// it carry no line ends and are no longer than the reply.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../FuzzChecks.h"
#include "devices/CA410Protocol.h"

namespace ca410 = metrova::devices::ca410;
using metrova::fuzz::require;
using metrova::fuzz::requireWithin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    (void)ca410::isValidReply(reply);
    if (const auto xyz = ca410::parseXyzReply(reply)) {
        for (double value : {xyz->X, xyz->Y, xyz->Z}) requireWithin(value, -DBL_MAX, DBL_MAX);
    }
    if (const auto entry = ca410::parseChannelDataReply(reply)) {
        require(entry->size() <= reply.size() && entry->find_first_of("\r\n") == std::string_view::npos);
    }
    const std::string selected = ca410::parseSelectedChannelReply(reply);
    require(selected.size() <= reply.size() && selected.find_first_of("\r\n") == std::string::npos);
    return 0;
}
