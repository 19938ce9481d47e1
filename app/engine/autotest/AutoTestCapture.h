#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace app::autotest {

// "CalibrationResult_7" from "CalibrationResult_" and 7.
std::string captureName(const char* prefix, int tabNumber);

// Writes a picture of the window alone as "<name>.png" into `folder` (the
// user's documents folder when empty), replacing the file atomically. False,
// and logged, when there is no window, no picture or the write failed.
bool captureWindowForAutoTest(QWidget* window, const std::string& name, const std::filesystem::path& folder = {});

}  // namespace app::autotest
