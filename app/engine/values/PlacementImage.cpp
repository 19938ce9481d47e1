/*
 * Builds a file path from the image name and folder, decodes the picture and returns it in one
 * fixed pixel format.
 */
#include "engine/values/PlacementImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace app::values {

std::optional<QImage> readCalibrationPlacementImage(const QString& name, const QString& imageFolder) {
    // Only a plain name: no path may leave the image folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral("..")) return std::nullopt;
    QString fileName = name;
    // "probe" becomes "probe.png", while "probe.jpg" keeps its extension.
    if (QFileInfo(name).suffix().isEmpty()) fileName += QStringLiteral(".png");
    QImageReader reader(QDir(imageFolder).filePath(fileName));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Callers can rely on 32-bit ARGB pixels whatever format the file was stored in.
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace app::values
