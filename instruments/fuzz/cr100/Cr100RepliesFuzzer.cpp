// libFuzzer entry for the CR-100's reply parsing: any bytes, cut into lines at
// line feeds as the line framer does. A measurement holds three finite numbers
// not below zero; list entries, selections and modes stay in their ranges.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../FuzzChecks.h"
#include "devices/CR100Protocol.h"

namespace cr100 = metrova::devices::cr100;
using metrova::fuzz::require;
using metrova::fuzz::requireWithin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : lines) {
        (void)cr100::classifyReply(line);
        if (const auto xyz = cr100::parseMeasuredXyz(line)) {
            for (double value : {xyz->X, xyz->Y, xyz->Z}) requireWithin(value, 0.0, DBL_MAX);
        }
        require(cr100::parseDeviceName(line).find_first_of("\r\n") == std::string::npos);
        for (cr100::UserList list : {cr100::UserList::Matrices, cr100::UserList::Matches}) {
            if (const auto selection = cr100::parseCurrentSelection(line, list)) require(*selection >= -1);
        }
        if (const auto mode = cr100::parseUserCalibMode(line)) require(*mode >= 0 && *mode <= 2);
    }
    for (cr100::UserList list : {cr100::UserList::Matrices, cr100::UserList::Matches}) {
        if (const auto entries = cr100::parseUserList(lines, list)) {
            require(entries->size() < lines.size() || entries->empty());
            for (const cr100::ListEntry& entry : *entries) require(entry.index >= 0);
        }
    }
    return 0;
}
