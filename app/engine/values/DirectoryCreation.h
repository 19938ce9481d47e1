#pragma once

#include <filesystem>

namespace app::values {

// Creates a directory at `path` when nothing is there yet; its parent must
// exist. A failure is logged ("Unable to Create directory error: ...") and not reported.
void createDirectoryIfNotExists(const std::filesystem::path& path);

}  // namespace app::values
