#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace app::automation {

// The user's documents folder (XDG), where captures for the automated-test program go.
std::filesystem::path documentsFolder();

// Saves a picture of `window` alone, without its frame, as "<folder>/<name>.png",
// written atomically. False, logged, when there is no window, the name is no
// bare file name, the picture is empty or the file could not be written.
bool capturePellWindowForAutoTestResultWithName(QWidget* window, const std::string& name,
                                                const std::filesystem::path& folder = documentsFolder());

}  // namespace app::automation
