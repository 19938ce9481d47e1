/*
 * Loads a named PNG from the program's Qt resources; a failed load is logged under a key holding
 * the name, so different missing pictures are reported separately.
 */
#include "report/ReportArtwork.h"

#include <string>

#include <QString>

#include "widgets/LogOnce.h"

namespace app::report {

QImage reportArtwork(std::string_view name) {
    const std::string nameText(name);
    QImage image(QStringLiteral(":/report/%1.png").arg(QString::fromStdString(nameText)));
    if (image.isNull()) widgets::logOnce("artwork:" + nameText, "Picture \"" + nameText + "\" is missing");
    return image;
}

}  // namespace app::report
