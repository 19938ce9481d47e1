#pragma once

#include <optional>

#include <QImage>
#include <QString>

namespace app::values {

// The picture that shows where to place the instrument on the screen, by
// name from the program's images (a name without an extension means a PNG).
// A name without an image, or one that does not decode, gives no result.
std::optional<QImage> readCalibrationPlacementImage(const QString& name,
                                                    const QString& imageFolder = QStringLiteral(":/images"));

}  // namespace app::values
