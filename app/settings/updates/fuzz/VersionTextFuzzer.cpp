// libFuzzer entry for the update server's latest-version text: any text,
// against installed versions at the edges. A newer version is only announced
// with an archive name, and that name is the text itself (line ends aside)
// in the form "Lumivane_<n>.<n>[.<n>...].zip".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzChecks.h"
#include "updates/UpdateCheck.h"

namespace {

using namespace app::settings::updates;

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool hasArchiveForm(std::string_view name) {
    constexpr std::string_view kPrefix = "Lumivane_";
    constexpr std::string_view kSuffix = ".zip";
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    std::string_view version = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    int numbers = 0;
    for (;;) {
        const std::size_t dot = version.find('.');
        if (!isDigits(version.substr(0, dot))) return false;
        ++numbers;
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return numbers >= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The reader removes CR LF pairs first; then the name is no longer the text as it came.
    const bool hasCrLf = text.find("\r\n") != std::string_view::npos;
    for (const char* installed : {"0", "1.2", "1.2.3", "2147483647.2147483647.2147483647"}) {
        const LatestVersionVerdict verdict = readLatestVersionText(text, parseInstalledVersion(installed));
        if (verdict.newer) fuzz::require(!verdict.archiveName.empty());
        if (verdict.archiveName.empty()) continue;
        fuzz::require(hasArchiveForm(verdict.archiveName));
        if (hasCrLf) continue;
        fuzz::require(text.starts_with(verdict.archiveName));
        fuzz::require(text.substr(verdict.archiveName.size()).find_first_not_of("\r\n") == std::string_view::npos);
    }
    return 0;
}
