/*
 * Shows the details of a calibration target in two alternative panels, one of them with an extra
 * picture-mode row. The constructor builds the labels of both once, and each update formats the
 * target into plain texts, picks caption sizes for the user's language and writes both into the
 * two label sets. Formatting and size selection are free functions without widgets, so they can be
 * used without a panel. Either panel may be null; its labels then stay null and filling skips
 * them.
 */
#include "screens/result/TargetDetailPanel.h"

#include <algorithm>

#include <QPalette>
#include <QWidget>

#include "engine/values/GamutTable.h"
#include "engine/values/PictureModeTable.h"
#include "platform/Logger.h"
#include "screens/result/ResultTextColours.h"
#include "screens/targettext/TargetTexts.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::result {

namespace {

namespace tt = screens::targettext;
using widgets::KestAttributedTextField;

constexpr float kSmallCaption = 10.0F;
constexpr float kNormalCaption = 12.0F;
constexpr int kPanelRowHeight = 22;
constexpr int kPanelCaptionWidth = 110;
// Leaves a gap of 10 after the caption column, which ends at 110.
constexpr int kValueX = 120;
constexpr int kValueWidth = 160;

// The label becomes a child of the panel, which deletes it, so the pointers kept in Labels are
// valid only while the panel lives. A value in row 3 sits at x 120, y 66 and is 160 wide and 22
// high.
KestAttributedTextField* field(QWidget* panel, const QString& name, int row, bool caption) {
    auto* label = new KestAttributedTextField(panel);
    label->setObjectName(name);
    label->setGeometry(caption ? 0 : kValueX, row * kPanelRowHeight, caption ? kPanelCaptionWidth : kValueWidth,
                       kPanelRowHeight);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, caption ? kCaptionGrey : kValueWhite);
    label->setPalette(palette);
    return label;
}

// The key is kept as the raw text while its translation is displayed.
KestAttributedTextField* caption(QWidget* panel, const QString& name, int row, const char* key) {
    auto* label = field(panel, name, row, true);
    label->updateRawText(QString::fromLatin1(key));
    label->setText(widgets::localizedString(QString::fromLatin1(key)));
    return label;
}

// A value takes the room its text needs, at least the column's width.
void showIfPresent(KestAttributedTextField* label, const QString& text) {
    // Null for the picture-mode value of the normal panel, and for each label of a panel that was
    // not given.
    if (!label) return;
    label->updateRawText(text);
    label->setText(text);
    // Must follow setText, because the size hint depends on the current text. A hint of 200 widens
    // the label to 200; a later one of 90 brings it back to 160.
    label->resize(std::max(kValueWidth, label->sizeHint().width()), kPanelRowHeight);
}

}  // namespace

// Works on the target alone and reads no measured result, so it can run before a calibration has
// finished.
TargetPanelTexts targetPanelTexts(const MainViewData& target, std::int32_t mode, bool showTargetBrightnessHDR) {
    TargetPanelTexts texts;
    texts.pictureMode = values::findStringForPictureMode(target.PictureMode);
    texts.gamut = values::findStringForGamutEnum(target.colorGamut);
    texts.brightness = tt::targetBrightnessText(mode, target.brightness, showTargetBrightnessHDR);
    // The manual white point flag goes along with the temperature, unlike on the result screen,
    // which passes the temperature alone.
    texts.colorTemp = tt::colorTempText(target.colorTemp, target.bManualWhitePoint);
    texts.gammaCaptionKey = tt::gammaCaptionKey(mode);
    texts.gamma = tt::targetGammaText(mode, target.gamma, target.iInputHDROption);
    const ClrSpaceTraiangleCoords& p = target.targetCoords;
    texts.red = tt::primaryText(p.RedX1, p.RedY1);
    texts.green = tt::primaryText(p.GreenX2, p.GreenY2);
    texts.blue = tt::primaryText(p.BlueX3, p.BlueY3);
    return texts;
}

// The two sizes are chosen independently: "fr-CA" gives 10 for colour temperature and 12 for
// gamma, "ja-JP" the reverse, and "de" leaves both at 12.
CaptionSizes captionSizes(const QString& firstLanguage) {
    CaptionSizes sizes;
    for (const char* language : {"ru", "fr", "es", "it"}) {
        // A substring test, so a language tag with a region after it still matches.
        if (firstLanguage.contains(QString::fromLatin1(language))) {
            sizes.colorTemp = kSmallCaption;
            break;
        }
    }
    sizes.gamma = firstLanguage.contains(QStringLiteral("ja")) ? kSmallCaption : kNormalCaption;
    return sizes;
}

// Builds both label sets at once, so a later change of monitor type only switches visibility and
// creates no widgets.
TargetDetailPanel::TargetDetailPanel(QWidget* normalPanel, QWidget* pictureModePanel)
    : m_normal(normalPanel),
      m_pictureMode(pictureModePanel),
      m_normalLabels(build(normalPanel, false)),
      m_pictureModeLabels(build(pictureModePanel, true)) {
    // One panel shows before the first target chooses: the normal one.
    if (m_normal && m_pictureMode) m_pictureMode->setVisible(false);
}

TargetDetailPanel::Labels TargetDetailPanel::build(QWidget* panel, bool pictureMode) {
    Labels labels;
    // The default Labels holds only null pointers, which fill() accepts.
    if (!panel) return labels;
    const QString suffix = pictureMode ? QStringLiteral("PictureMode") : QString();
    // A caption and its value share a row; the counter advances in the call for the value, so the
    // caption must be created first. The picture-mode panel uses rows 0 to 7, the normal one rows
    // 0 to 6.
    int row = 0;
    if (pictureMode) {
        caption(panel, QStringLiteral("m_objLblTargetPictureModeCaption"), row, "T_PICTURE_MODE");
        labels.pictureMode = field(panel, QStringLiteral("m_objLblTargetPictureMode"), row++, false);
    }
    caption(panel, QStringLiteral("m_objLblTargetColorGamutCaption") + suffix, row, "T_COLOR_GAMUT");
    labels.gamut = field(panel, QStringLiteral("m_objLblTargetColorGamut") + suffix, row++, false);
    caption(panel, QStringLiteral("m_objLblTargetBrightnessCaption") + suffix, row, "T_BRIGHTNESS");
    labels.brightness = field(panel, QStringLiteral("m_objLblTargetBrightness") + suffix, row++, false);
    // This caption and the gamma caption are kept because fill() changes them later. Their object
    // names do not follow the suffix pattern of the other labels, so they are spelled out for each
    // panel.
    labels.colorTempCaption = caption(panel,
                                      pictureMode ? QStringLiteral("m_objLblTargetColorTemperatureText")
                                                  : QStringLiteral("m_objLblTargetColorTemperatureTextForNonPictureMode"),
                                      row, "T_COLOR_TEMPERATURE");
    labels.colorTemp = field(panel, QStringLiteral("m_objLblTargetColorTemperature") + suffix, row++, false);
    labels.gammaCaption = caption(panel,
                                  pictureMode ? QStringLiteral("m_objLblTargetGammaPictureModeInfo")
                                              : QStringLiteral("m_objLblTargetGammaNonPictureModeInfo"),
                                  row, "T_GAMMA");
    labels.gamma = field(panel, QStringLiteral("m_objLblTargetGamma") + suffix, row++, false);
    const char* primaryNames[] = {"m_objLblTargetRed", "m_objLblTargetGreen", "m_objLblTargetBlue"};
    const char* primaryKeys[] = {"T_RED", "T_GREEN", "T_BLUE"};
    // Index order is red, green, blue; fill() relies on it when it writes the primaries.
    for (std::size_t i = 0; i < labels.primaries.size(); ++i) {
        const QString name = QString::fromLatin1(primaryNames[i]) + suffix;
        caption(panel, name + QStringLiteral("Caption"), row, primaryKeys[i]);
        labels.primaries[i] = field(panel, name, row++, false);
    }
    return labels;
}

void TargetDetailPanel::fill(const Labels& labels, const TargetPanelTexts& texts, const CaptionSizes& sizes) {
    showIfPresent(labels.pictureMode, texts.pictureMode);
    showIfPresent(labels.gamut, texts.gamut);
    showIfPresent(labels.brightness, texts.brightness);
    showIfPresent(labels.colorTemp, texts.colorTemp);
    showIfPresent(labels.gamma, texts.gamma);
    showIfPresent(labels.primaries[0], texts.red);
    showIfPresent(labels.primaries[1], texts.green);
    showIfPresent(labels.primaries[2], texts.blue);
    // The gamma caption depends on the calibration mode, so the key given in build() is only a
    // start value and is replaced on each fill.
    if (labels.gammaCaption) {
        labels.gammaCaption->updateRawText(texts.gammaCaptionKey);
        labels.gammaCaption->setLocalizationID(texts.gammaCaptionKey);
        labels.gammaCaption->setTextFieldFontSize(sizes.gamma);
    }
    // Only the size changes here; the wording stays as built.
    if (labels.colorTempCaption) labels.colorTempCaption->setTextFieldFontSize(sizes.colorTemp);
}

void TargetDetailPanel::updateTargetCalibrationDetails(const TargetPanelInputs& inputs) {
    // Returns before the visibility is touched, so without a target the panel shown last stays up
    // with its old texts.
    if (!inputs.target) return;
    // The two calls use opposite conditions, so the monitor type selects one panel and hides the
    // other.
    if (m_normal) m_normal->setVisible(!inputs.isPictureModeMonitor);
    if (m_pictureMode) m_pictureMode->setVisible(inputs.isPictureModeMonitor);
    // Read on each update rather than kept, so the caption sizes follow the language reported at
    // that time.
    const QString language = widgets::firstPreferredLanguage();
    // The temporary UTF-8 array lives until the end of this statement, long enough for the log
    // call to read its characters.
    platform::log::plain("Target panel: locale %s", language.toUtf8().constData());
    const TargetPanelTexts texts =
        targetPanelTexts(*inputs.target, inputs.calibrationMode, inputs.showTargetBrightnessHDR);
    const CaptionSizes sizes = captionSizes(language);
    // The hidden panel is filled as well, so both hold the same target.
    fill(m_normalLabels, texts, sizes);
    fill(m_pictureModeLabels, texts, sizes);
}

}  // namespace app::result
