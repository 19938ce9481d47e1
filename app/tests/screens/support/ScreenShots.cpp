/*
 * Lays a widget out at a given size, grabs it as an ARGB32 image and writes that image as a PNG
 * under a folder per suite.
 */
#include "ScreenShots.h"

#include <QApplication>
#include <QLayout>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace screen_test {

QImage renderScreen(QWidget& screen, QSize size) {
    screen.resize(size);
    screen.ensurePolished();
    // Activating the layout now gives the children their geometry for the new size before the
    // grab.
    if (QLayout* layout = screen.layout()) layout->activate();
    QApplication::processEvents();
    return screen.grab(QRect(QPoint(0, 0), size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

std::filesystem::path screenshotPath(const std::string& suite, const std::string& state) {
    return std::filesystem::path(LUMIVANE_SCREENSHOT_FOLDER) / suite / (state + ".png");
}

bool saveScreenshot(const QImage& image, const std::string& suite, const std::string& state) {
    const std::filesystem::path path = screenshotPath(suite, state);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // A null image is refused after the folder is made, so the folder may exist without a picture.
    if (error || image.isNull()) return false;
    return image.save(QString::fromStdString(path.string()), "PNG");
}

}  // namespace screen_test
