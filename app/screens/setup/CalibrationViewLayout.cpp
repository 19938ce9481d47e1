// The standard tab's view: every outlet a named child at a fixed place of the
// tab's content, and the controls' signals joined to the tab.
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "report/KestCIChartView.h"
#include "screens/setup/CalibrationViewController.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupLayoutKit.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::setup {

namespace {

using namespace grid;
// Shared by the primaries' fields and the two white point fields; the left edge of each second
// field is worked out from it.
constexpr int kPrimaryFieldWidth = 80;

}  // namespace

// Creates the widgets the other methods reach through the outlets, so it has to run before any of
// them. In the left column y is the top edge of the next row, and each block moves it on by its
// own height and gap. Signals are joined last, when every outlet is set.
void CalibrationViewController::buildView() {
    using namespace app::widgets;
    m_view = makeTabRoot(kName);
    QWidget* root = m_view.get();
    // The top rows come back as a set of outlets, with nextY telling where this tab's own rows
    // begin.
    const TopRows top = layTopRows(*root, "m_BrightnessTextField");
    m_CalibratorListPopUp = top.calibrators;
    m_PictureModeLabel = top.pictureModeLabel;
    m_PictureModeComboBox = top.pictureModes;
    m_BrightnessSliderView = top.brightnessSliderHost;
    m_BrightnessTextField = top.brightnessField;
    int y = top.nextY;
    caption(root, "m_ColorTempLabel", QStringLiteral("T_COLOR_TEMPERATURE"), {kLeft, y, kCaptionWidth, kRowHeight});
    m_colorTempSlider = named<KestSlider>(root, "m_colorTempSlider", {kControlLeft, y, kSliderWidth, kRowHeight});
    m_colorTempSlider->setOrientation(Qt::Horizontal);
    m_colorTempTextField = named<KestTextField>(root, "m_colorTempTextField",
                                                {kControlLeft + kSliderWidth + 30, y + 2, kFieldWidth, kFieldHeight});
    makeSliderValueField(*m_colorTempTextField);
    y += 40;
    // The button and both fields are children of this base and are placed relative to it, so
    // hiding or moving the base takes them along.
    m_objViewWhitePointXYBase = named<QWidget>(root, "m_objViewWhitePointXYBase", {kLeft, y, 480, 64});
    m_objManualWhitePointRadioButton =
        named<QPushButton>(m_objViewWhitePointXYBase, "m_objManualWhitePointRadioButton", {0, 0, 300, 24});
    // A checkable push button turns off again on a second click, which is how the user leaves
    // manual mode.
    m_objManualWhitePointRadioButton->setCheckable(true);
    m_objManualWhitePointRadioButton->setFlat(true);
    m_objManualWhitePointRadioButton->setIconSize(QSize(18, 18));
    m_objTextFieldWhitePointX = named<KestTextField>(m_objViewWhitePointXYBase, "m_objTextFieldWhitePointX",
                                                     {kCaptionWidth + 16, 32, kPrimaryFieldWidth, kFieldHeight});
    // The first field ends at kCaptionWidth + 16 + 80 = kCaptionWidth + 96 and this one starts at
    // kCaptionWidth + 106, a gap of 10.
    m_objTextFieldWhitePointY = named<KestTextField>(m_objViewWhitePointXYBase, "m_objTextFieldWhitePointY",
                                                     {kCaptionWidth + 26 + kPrimaryFieldWidth, 32, kPrimaryFieldWidth, kFieldHeight});
    // The base is 64 high, so 8 remain free below it.
    y += 72;
    caption(root, "m_GammaLabel", QStringLiteral("T_GAMMA"), {kLeft, y, kCaptionWidth, kRowHeight});
    m_objPopUpButtonGammaOptions = named<KestPopUpButton>(root, "m_objPopUpButtonGammaOptions", {kControlLeft, y, 180, kRowHeight});
    y += 40;
    m_gammaSlider = named<KestSlider>(root, "m_gammaSlider", {kControlLeft, y, kSliderWidth, kRowHeight});
    m_gammaSlider->setOrientation(Qt::Horizontal);
    // The range is set before valueChanged is connected. Setting it can shift the value, and that
    // must not reach onGammaSliderMoved() as if the user had moved the slider.
    m_gammaSlider->setRange(kGammaSliderMinimum, kGammaSliderMaximum);
    m_gammaTextField = named<KestTextField>(root, "m_gammaTextField",
                                            {kControlLeft + kSliderWidth + 30, y + 2, kFieldWidth, kFieldHeight});
    makeSliderValueField(*m_gammaTextField);
    y += 44;
    m_ColorGamutTextField = named<KestAttributedTextField>(root, "m_ColorGamutTextField", {kLeft, y, kCaptionWidth, kRowHeight});
    m_ColorGamutTextField->setText(localizedString(QStringLiteral("T_COLOR_GAMUT")));
    // The palette is changed as a copy and takes effect only when it is set back on the field.
    QPalette gamutPalette = m_ColorGamutTextField->palette();
    gamutPalette.setColor(QPalette::WindowText, app::widgets::theme().secondaryText);
    m_ColorGamutTextField->setPalette(gamutPalette);
    m_ColorGamutComboBox = named<KestPopUpButton>(root, "m_ColorGamutComboBox", {kControlLeft, y, 300, kRowHeight});
    y += 40;
    // The three tables are read by the same row number, so red, green and blue must keep the same
    // order in each. Column 0 of the names is the caption, hence the column + 1 for the fields.
    const char* primaryNames[3][3] = {{"m_RedLabel", "m_RedXValue", "m_RedYValue"},
                                      {"m_GreenLabel", "m_GreenXValue", "m_GreenYValue"},
                                      {"m_BlueLabel", "m_BlueXValue", "m_BlueYValue"}};
    const char* primaryKeys[3] = {"T_RED", "T_GREEN", "T_BLUE"};
    // Holds the addresses of the outlets, so that the loop can assign the members themselves. Row
    // 1, column 0 sets m_GreenXValue at kControlLeft; column 1 sets m_GreenYValue 90 further
    // right.
    KestTextField** primaryFields[3][2] = {{&m_RedXValue, &m_RedYValue}, {&m_GreenXValue, &m_GreenYValue}, {&m_BlueXValue, &m_BlueYValue}};
    for (int row = 0; row < 3; ++row) {
        caption(root, primaryNames[row][0], QString::fromLatin1(primaryKeys[row]), {kLeft, y, kCaptionWidth, kFieldHeight});
        for (int column = 0; column < 2; ++column) {
            *primaryFields[row][column] = named<KestTextField>(
                root, primaryNames[row][column + 1],
                {kControlLeft + column * (kPrimaryFieldWidth + 10), y, kPrimaryFieldWidth, kFieldHeight});
        }
        y += 32;
    }
    y += 8;
    // The contrast ratio controls are placed relative to this view, so the whole block can be
    // shown or hidden as one.
    m_ContrastRatioCustomView = named<QWidget>(root, "m_ContrastRatioCustomView", {kLeft, y, 480, 70});
    caption(m_ContrastRatioCustomView, "m_ContrastRatioLabel", QStringLiteral("T_CONTRAST_RATIO"), {0, 0, kCaptionWidth, kRowHeight});
    m_ContrastRatioComboBox = named<KestPopUpButton>(m_ContrastRatioCustomView, "m_ContrastRatioComboBox",
                                                     {kCaptionWidth + 16, 0, 200, kRowHeight});
    m_objContrastRatioWhiteTextField = named<KestTextField>(m_ContrastRatioCustomView, "m_objContrastRatioWhiteTextField",
                                                            {kCaptionWidth + 16, 38, kFieldWidth, kFieldHeight});
    m_objContrastRatioBlackTextFiled = named<KestTextField>(m_ContrastRatioCustomView, "m_objContrastRatioBlackTextFiled",
                                                            {kCaptionWidth + 26 + kFieldWidth, 38, kFieldWidth, kFieldHeight});

    // Right column: chart, preview, summary, buttons.
    m_CIEChartView = named<app::report::KestCIChartView>(root, "m_CIEChartView", {kRight, 24, 0, 0});
    // The chart is created with no size and takes its preferred one here. This has to happen
    // before the preview is placed, as that uses the chart's width: a chart 300 wide puts the
    // preview at kRight + 320.
    m_CIEChartView->resize(m_CIEChartView->sizeHint());
    m_previewImage = named<QLabel>(root, "m_previewImage", {kRight + m_CIEChartView->width() + 20, 24, 180, 180});
    m_previewImage->setAlignment(Qt::AlignCenter);
    // The rows are told apart by position alone, so the order of the assignments below must match
    // the order in which the helper lays them.
    const SummaryRows summary = laySummaryRows(*root, {kRight, 250, kSummaryCaptionWidth, 24}, kSummaryValueLeft,
                                               kSummaryValueWidth, 30);
    m_summaryBrightnessValue = summary[0];
    m_summaryColorTempValue = summary[1];
    m_summaryGammaValue = summary[2];
    m_summaryRedValue = summary[3];
    m_summaryGreenValue = summary[4];
    m_summaryBlueValue = summary[5];
    const BottomButtons buttons = layBottomButtons(*root);
    m_ObjResetButton = buttons.reset;
    m_ConfigureReservationBtn = buttons.reservation;
    m_ObjCalibrationButton = buttons.start;

    // The list type is written out because the pointers are of different classes, and a bare
    // braced list would have no common type to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{m_CalibratorListPopUp, m_ColorGamutComboBox, m_colorTempSlider, m_gammaSlider}) {
        applyDarkAppearance(*control);
    }

    // The lambdas hold this and have no context object, so a connection ends only when its sender
    // goes. The controls must therefore not outlive the controller.
    QObject::connect(m_ObjCalibrationButton, &KestCustomButton::actionTriggered, [this] { onCalibrationBtnClicked(); });
    QObject::connect(m_ConfigureReservationBtn, &KestCustomButton::actionTriggered, [this] { onReserveButtonClicked(); });
    // valueChanged also fires when code sets the slider, which is why such code raises
    // m_isSettingSlider around setValue().
    QObject::connect(m_colorTempSlider, &QSlider::valueChanged, [this](int value) { onColorTempSliderMoved(value); });
    QObject::connect(m_gammaSlider, &QSlider::valueChanged, [this](int value) { onGammaSliderMoved(value); });
    connectSliderGlue(*m_colorTempSlider);
    connectSliderGlue(*m_gammaSlider);
    QObject::connect(m_CalibratorListPopUp, &KestPopUpButton::actionTriggered, [this] { selectCalibrator(); });
    QObject::connect(m_PictureModeComboBox, &KestPopUpButton::actionTriggered, [this] { onPictureModeSelection(); });
    QObject::connect(m_ColorGamutComboBox, &KestPopUpButton::actionTriggered, [this] { onColorGamutSelection(); });
    QObject::connect(m_objPopUpButtonGammaOptions, &KestPopUpButton::actionTriggered, [this] { onGammaOptionsSelected(); });
    QObject::connect(m_ContrastRatioComboBox, &KestPopUpButton::actionTriggered, [this] { onContrastRatioSelection(); });
    QObject::connect(m_ObjResetButton, &KestCustomButton::actionTriggered, [this] { onResetBtnClicked(); });
    // clicked comes from a click and not from setChecked(), so showing another state from code
    // does not start the handler again.
    QObject::connect(m_objManualWhitePointRadioButton, &QPushButton::clicked, [this](bool on) { onManualWhitePointSelected(on); });
}

}  // namespace app::setup
