/*
 * Gathers language, font, colour and widget helpers as static functions that keep no state here.
 * The language decides the font: getDesiredTypeFace asks isWhitelistedLanguage, which looks the
 * language up again through appLanguageAtRuntime on each call.
 */
#include "widgets/UIHelper.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "widgets/FontProvider.h"
#include "widgets/HexColor.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::widgets {

LanguageCode UIHelper::appLanguageAtRuntime() {
    return languageCodeFor(firstPreferredLanguage().toStdString());
}

void UIHelper::setPreferredLanguages(std::optional<QStringList> languages) {
    setPreferredLanguagesOverride(std::move(languages));
}

bool UIHelper::isWhitelistedLanguage() {
    return isChineseLanguageCode(appLanguageAtRuntime());
}

QFont UIHelper::getDesiredTypeFace(double size, std::int64_t fontType) {
    // Chinese is tested first, so fontType is not even looked at for it.
    if (isWhitelistedLanguage()) return systemFontOfSize(size);
    return fontNamed(fontNameForType(fontType), size);
}

QColor UIHelper::colorWithHexColorString(const std::optional<QString>& text) {
    return colorFromHexValue(text ? scanHexValue(text->toStdString()) : 0);
}

QString UIHelper::rgbColorValue(double x, double y) {
    // The comparison is exact: (0.00001, 0) is not native and prints as "(0.0000, 0.0000)".
    if (x == 0.0 && y == 0.0) return localizedString(QStringLiteral("T_GAMUT_TEXT_NATIVE"));
    return QString::asprintf("(%.4f, %.4f)", x, y);
}

void UIHelper::updateTextColorForButton(QAbstractButton* button, const QColor& textColor) {
    if (!button) return;
    // Changes a copy of the button's own palette, so its other colour roles stay as they were.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, textColor);
    palette.setColor(QPalette::WindowText, textColor);
    button->setPalette(palette);
    // A push button centres its title unless told otherwise; check and radio
    // buttons draw theirs left of nothing but their indicator already.
    if (qobject_cast<QPushButton*>(button)) button->setStyleSheet(QStringLiteral("text-align: left;"));
}

bool UIHelper::checkIsActiveTextField(const QLineEdit* field) {
    // A window remembers its focus widget while it is inactive, so this can be true when
    // QWidget::hasFocus() is false.
    return field && field->window()->focusWidget() == field;
}

void UIHelper::viewHide(QWidget* view) {
    if (view) view->setVisible(false);
}

void UIHelper::viewUnhide(QWidget* view) {
    if (view) view->setVisible(true);
}

}  // namespace app::widgets
