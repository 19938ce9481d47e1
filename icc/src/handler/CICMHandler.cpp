/*
 * Answers whether a named profile can be opened, without reading its content, and keeps no state
 * between calls. A read turns both text pointers into views, lets joinProfilePath check and join
 * them, and tries to open the result.
 */
#include "handler/CICMHandler.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "path/ProfilePath.h"

namespace profex {
namespace {

// A string view must not be built from a null pointer, so null becomes empty text, which
// joinProfilePath refuses.
std::u16string_view textOf(const char16_t* text) {
    return text == nullptr ? std::u16string_view{} : std::u16string_view{text};
}

}  // namespace

int CICMHandler::SaveColorProfile(E_ICCVERSION /*eVersion*/, const char16_t* /*pszFileName*/,
                                  const char16_t* /*pszFolder*/, void* /*pContext*/,
                                  CreateProfileInformation /*info*/) {
    // Nothing is written, so the save is not reported as done.
    return PROFEX_FAILURE;
}

int CICMHandler::ReadColorProfile(E_ICCVERSION /*eVersion*/, const char16_t* pszFileName, const char16_t* pszFolder,
                                  ProfileInformation& /*info*/, void* /*pContext*/) {
    const std::optional<std::filesystem::path> profilePath =
        path::joinProfilePath(textOf(pszFolder), textOf(pszFileName));
    if (!profilePath) return PROFEX_FAILURE;
    // Opening is the whole test; the handle is closed at once, so a later open by the caller can
    // still fail.
    std::FILE* file = std::fopen(profilePath->c_str(), "r");
    if (file == nullptr) return PROFEX_FAILURE;
    std::fclose(file);
    return PROFEX_SUCCESS;
}

int CICMHandler::ReservedOperation2() { return PROFEX_SUCCESS; }
int CICMHandler::ReservedOperation3() { return PROFEX_SUCCESS; }
int CICMHandler::ReservedOperation4() { return PROFEX_SUCCESS; }

}  // namespace profex
