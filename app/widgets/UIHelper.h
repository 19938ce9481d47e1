#pragma once

#include <cstdint>
#include <optional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "widgets/LanguageCode.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace app::widgets {

// The small services the widgets and the screens share. Class methods only.
class UIHelper {
public:
    UIHelper() = delete;

    // The code of the user's first preferred language (0 when none is listed).
    static LanguageCode appLanguageAtRuntime();
    // Replaces the system's preferred languages (tests); std::nullopt restores them.
    static void setPreferredLanguages(std::optional<QStringList> languages);

    // Simplified or Traditional Chinese.
    static bool isWhitelistedLanguage();

    // The user-interface font of a font type at `size` points (one point per
    // device-independent pixel); the system font for Chinese, whatever the type.
    static QFont getDesiredTypeFace(double size, std::int64_t fontType);

    // Opaque colour from a hexadecimal text such as "D7DDDE"; no text gives black.
    static QColor colorWithHexColorString(const std::optional<QString>& text);

    // "(x, y)" with four decimals, or the native-gamut text for (0, 0).
    static QString rgbColorValue(double x, double y);

    // Colours a plain button's title and aligns it left; the font stays.
    static void updateTextColorForButton(QAbstractButton* button, const QColor& textColor);

    // True while the field holds its window's keyboard focus.
    static bool checkIsActiveTextField(const QLineEdit* field);

    static void viewHide(QWidget* view);
    static void viewUnhide(QWidget* view);
};

}  // namespace app::widgets
