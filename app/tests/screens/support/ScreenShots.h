#pragma once

#include <filesystem>
#include <string>

#include <QImage>
#include <QSize>

class QWidget;

namespace screen_test {

// Lays the screen out at `size` (device-independent pixels) and renders it,
// children included, as the window would show it.
QImage renderScreen(QWidget& screen, QSize size);

// "<build>/screenshots/<suite>/<state>.png".
std::filesystem::path screenshotPath(const std::string& suite, const std::string& state);

// Writes the render to its screenshot path (making the folder); false when it cannot.
bool saveScreenshot(const QImage& image, const std::string& suite, const std::string& state);

}  // namespace screen_test
