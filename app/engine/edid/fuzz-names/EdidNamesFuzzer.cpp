// libFuzzer entry for an EDID on its way to the monitor's names: any bytes
// parsed as the EDID block, each descriptor's monitor name, and the model name
// and serial number turned into the file names the records are kept under.
// Every value handed on is in its range: version, revision and ids within
// their byte widths, names of at most 13 bytes of valid UTF-8 without line end
// or NUL, file names of one safe component that stays in its folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "FuzzChecks.h"
#include "edid/EDID.h"
#include "edid/Utf8Validation.h"
#include "platform/Paths.h"

namespace {

using app::edid::EDID;

void requireDecimalWithin(const std::string& text, unsigned long long largest) {
    fuzz::require(!text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == std::string::npos);
    fuzz::require(std::stoull(text) <= largest);
}

void requireMonitorName(const std::string& name) {
    fuzz::require(name.size() <= 13);
    fuzz::require(name.find('\n') == std::string::npos && name.find('\0') == std::string::npos);
    fuzz::require(app::edid::isValidUtf8(name));
}

// One component, no separator or control character, not "." or "..", and it stays in its folder.
void requireFileName(const std::string& name) {
    fuzz::require(!name.empty() && name != "." && name != "..");
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        fuzz::require(character != '/' && character != '\\' && byte >= 0x20 && byte != 0x7F);
    }
    const std::filesystem::path folder = "/records";
    const std::filesystem::path file = folder / name;
    fuzz::require(file.parent_path() == folder && file.filename() == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const app::edid::EdidParseResult result = EDID::parsedDictionaryForEDID(bytes);
    fuzz::require(result.dictionary.has_value() == (result.status == app::edid::EdidParseStatus::Parsed));
    if (size >= app::edid::kEdidBlockSize) {
        for (const std::size_t at : {54U, 72U, 90U, 108U}) {
            const auto block = bytes.subspan(at).first<app::edid::kDescriptorBlockSize>();
            fuzz::requireWithin(EDID::blockType(block), -2, 255);
            if (const auto name = EDID::parsedMonitorName(block)) requireMonitorName(*name);
        }
    }
    if (!result.dictionary) return 0;
    const app::edid::EdidDictionary& parsed = *result.dictionary;
    fuzz::requireWithin(parsed.edidVersion, 0, 255);
    fuzz::requireWithin(parsed.edidRevision, 0, 255);
    requireDecimalWithin(parsed.productID, 0xFFFF);
    requireDecimalWithin(parsed.serialNumber, 0xFFFFFFFF);
    fuzz::require(parsed.vendorName.size() == 3);
    requireMonitorName(parsed.modelName);

    const auto model = platform::paths::safeFileName(parsed.modelName);
    const auto serial = platform::paths::safeFileName(parsed.serialNumber);
    if (model) requireFileName(*model);
    if (serial) requireFileName(*serial);
    if (model && serial) requireFileName(*model + "_" + *serial + ".mcc");
    return 0;
}
