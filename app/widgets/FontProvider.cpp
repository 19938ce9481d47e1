/*
 * Resolves face names to usable fonts through a fixed table. fontNamed looks up the name, checks
 * the family and style against Qt's font database, and falls back to the system font when either
 * step fails. Both outcomes take their size from pixelSizeForPoints, so a fallback keeps the
 * requested size. The database needs a QGuiApplication to exist first.
 */
#include "widgets/FontProvider.h"

#include <array>
#include <string>

#include <QFontDatabase>
#include <QStringList>

#include "platform/NumericConversion.h"
#include "widgets/LogOnce.h"

namespace app::widgets {
namespace {

constexpr std::string_view kFamilyName = "Kest Smart UI";

// fontNameForType reads the first three entries by index, so their order must stay regular, light,
// bold.
constexpr std::array<FontFace, 6> kFaces{{
    {"Kest Smart UI Regular", "DejaVu Sans", "Book"},
    {"Kest Smart UI Light", "DejaVu Sans", "ExtraLight"},
    {"Kest Smart UI Bold", "DejaVu Sans", "Bold"},
    {kFamilyName, "DejaVu Sans", ""},
    {"Kest Display11_Light", "DejaVu Sans", "ExtraLight"},
    // The text system's default font, in which the pop-up button measures its rows.
    {"Helvetica", "Liberation Sans", "Regular"},
}};

constexpr int kLargestPixelSize = 4096;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isInstalled(const FontFace& face) {
    const QString family = toQString(face.family);
    if (!QFontDatabase::hasFamily(family)) return false;
    // A face without a style name needs only its family; otherwise that exact style must be
    // installed too.
    return face.styleName.empty() || QFontDatabase::styles(family).contains(toQString(face.styleName));
}

}  // namespace

std::optional<FontFace> fontFaceNamed(std::string_view name) {
    for (const FontFace& face : kFaces) {
        // The match is exact, including case and spaces.
        if (face.name == name) return face;
    }
    return std::nullopt;
}

std::string_view fontNameForType(std::int64_t fontType) {
    switch (fontType) {
    case 0: return kFaces[0].name;
    case 1: return kFaces[1].name;
    case 2: return kFaces[2].name;
    default: return kFamilyName;
    }
}

int pixelSizeForPoints(double points) {
    // QFont::setPixelSize accepts only sizes above 0, hence the lower bound: 0.2 gives 1.
    return platform::roundClamped<int>(points, 1, kLargestPixelSize).value_or(1);
}

QFont systemFontOfSize(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSizeForPoints(points));
    return font;
}

QFont fontNamed(std::string_view name, double points) {
    const std::optional<FontFace> face = fontFaceNamed(name);
    if (!face || !isInstalled(*face)) {
        const std::string nameText(name);
        // The key contains the name, so one missing face doesn't silence the message for another.
        logOnce("font:" + nameText, "Font \"" + nameText + "\" is not installed; using the system font");
        return systemFontOfSize(points);
    }
    QFont font(toQString(face->family));
    if (!face->styleName.empty()) font.setStyleName(toQString(face->styleName));
    font.setPixelSize(pixelSizeForPoints(points));
    return font;
}

}  // namespace app::widgets
