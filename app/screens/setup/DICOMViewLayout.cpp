// The DICOM tab's view: every outlet a named child at a fixed place of the
// tab's content, and the controls' signals joined to the tab.
#include <QLabel>
#include <QPushButton>

#include "report/KestCIChartView.h"
#include "screens/setup/DICOMViewController.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupLayoutKit.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::setup {

using namespace grid;

void DICOMViewController::buildView() {
    using namespace app::widgets;
    m_view = makeTabRoot(kName);
    QWidget* root = m_view.get();
    const TopRows top = layTopRows(*root, "m_BrightnessValue");
    m_CalibratorListPopUp = top.calibrators;
    m_PictureModeLabel = top.pictureModeLabel;
    m_PictureModeComboBox = top.pictureModes;
    m_BrightnessSliderView = top.brightnessSliderHost;
    m_BrightnessValue = top.brightnessField;
    int y = top.nextY;
    caption(root, "m_ColorGamutLabel", QStringLiteral("T_COLOR_GAMUT"), {kLeft, y, kCaptionWidth, kRowHeight});
    m_ColorGamutComboBox = named<KestPopUpButton>(root, "m_ColorGamutComboBox", {kControlLeft, y, 300, kRowHeight});
    y += 44;
    m_objViewWhitePointXYBase = named<QWidget>(root, "m_objViewWhitePointXYBase", {kLeft, y, 480, 64});
    m_objManualWhitePointRadioButton =
        named<QPushButton>(m_objViewWhitePointXYBase, "m_objManualWhitePointRadioButton", {0, 0, 300, 24});
    m_objManualWhitePointRadioButton->setCheckable(true);
    m_objManualWhitePointRadioButton->setFlat(true);
    m_objManualWhitePointRadioButton->setIconSize(QSize(18, 18));
    m_objTextFieldWhitePointX = named<KestTextField>(m_objViewWhitePointXYBase, "m_objTextFieldWhitePointX",
                                                     {kCaptionWidth + 16, 32, 80, kFieldHeight});
    m_objTextFieldWhitePointY = named<KestTextField>(m_objViewWhitePointXYBase, "m_objTextFieldWhitePointY",
                                                     {kCaptionWidth + 106, 32, 80, kFieldHeight});
    y += 72;
    m_ContrastRatioCustomView = named<QWidget>(root, "m_ContrastRatioCustomView", {kLeft, y, 480, 70});
    caption(m_ContrastRatioCustomView, "m_ContrastRatioLabel", QStringLiteral("T_CONTRAST_RATIO"), {0, 0, kCaptionWidth, kRowHeight});
    m_ContrastRatioComboBox = named<KestPopUpButton>(m_ContrastRatioCustomView, "m_ContrastRatioComboBox",
                                                     {kCaptionWidth + 16, 0, 200, kRowHeight});
    m_objContrastRatioWhiteTextField = named<KestTextField>(m_ContrastRatioCustomView, "m_objContrastRatioWhiteTextField",
                                                            {kCaptionWidth + 16, 38, kFieldWidth, kFieldHeight});

    m_CIEChartView = named<app::report::KestCIChartView>(root, "m_CIEChartView", {kRight, 24, 0, 0});
    m_CIEChartView->resize(m_CIEChartView->sizeHint());
    m_previewImage = named<QLabel>(root, "m_previewImage", {kRight + m_CIEChartView->width() + 20, 24, 180, 180});
    m_previewImage->setAlignment(Qt::AlignCenter);
    caption(root, "m_summaryBrightnessCaption", QStringLiteral("T_BRIGHTNESS"), {kRight, 250, kSummaryCaptionWidth, 24});
    m_summaryBrightnessLabel = summaryValue(root, "m_summaryBrightnessLabel", {kSummaryValueLeft, 250, kSummaryValueWidth, 24});

    const BottomButtons buttons = layBottomButtons(*root);
    m_ObjResetButton = buttons.reset;
    m_ConfigureReservationBtn = buttons.reservation;
    m_ObjCalibrationButton = buttons.start;

    applyDarkAppearance(*m_CalibratorListPopUp);
    applyDarkAppearance(*m_ColorGamutComboBox);

    QObject::connect(m_ObjCalibrationButton, &KestCustomButton::actionTriggered, [this] { onCalibrationBtnClicked(); });
    QObject::connect(m_ConfigureReservationBtn, &KestCustomButton::actionTriggered, [this] { onReserveButtonClicked(); });
    QObject::connect(m_ObjResetButton, &KestCustomButton::actionTriggered, [this] { onResetButtonClicked(); });
    QObject::connect(m_CalibratorListPopUp, &KestPopUpButton::actionTriggered, [this] { selectCalibrator(); });
    QObject::connect(m_PictureModeComboBox, &KestPopUpButton::actionTriggered, [this] { onPictureModeSelection(); });
    QObject::connect(m_ColorGamutComboBox, &KestPopUpButton::actionTriggered, [this] { onColorGamutSelection(); });
    QObject::connect(m_ContrastRatioComboBox, &KestPopUpButton::actionTriggered, [this] { onContrastRatioSelection(); });
    QObject::connect(m_objManualWhitePointRadioButton, &QPushButton::clicked, [this](bool on) { onManualWhitePointSelected(on); });
}

}  // namespace app::setup
