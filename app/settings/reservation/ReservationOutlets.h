#pragma once

class QColor;
class QString;
class QWidget;

namespace app::widgets {
class KestAttributedTextField;
class KestCustomButton;
class KestPopUpButton;
class KestView;
}  // namespace app::widgets

namespace app::reservation {

// The controls of the reservation pop-up that its controller fills. The root
// view owns them all.
struct ReservationOutlets {
    using Field = app::widgets::KestAttributedTextField;

    app::widgets::KestPopUpButton* m_SchedulerPeriodList = nullptr;
    app::widgets::KestPopUpButton* m_SchedulerTimeList = nullptr;
    app::widgets::KestCustomButton* m_reserveButton = nullptr;
    Field* m_nextScheduledTime = nullptr;
    Field* m_configureReservationTitleLbl = nullptr;

    // The target table.
    Field* m_goalCalibrationMode = nullptr;
    Field* m_goalPictureMode = nullptr;
    Field* m_goalColorGamut = nullptr;
    Field* m_goalBrightness = nullptr;
    Field* m_goalColorTemp = nullptr;
    Field* m_goalGamma = nullptr;
    Field* m_goalRed = nullptr;
    Field* m_goalGreen = nullptr;
    Field* m_goalBlue = nullptr;
    Field* m_goalGammaLbl = nullptr;
    Field* m_targetPictureModeLbl = nullptr;
    Field* m_targetColorTempLbl = nullptr;

    // The previous-reservation table.
    app::widgets::KestView* m_previousReservationDataTable = nullptr;
    app::widgets::KestView* m_noReservationCustomView = nullptr;
    Field* m_previousReservationTargetLabel = nullptr;
    Field* m_previousSavedCalibrationMode = nullptr;
    Field* m_previouslySavedPictureMode = nullptr;
    Field* m_previouslySavedColorGamut = nullptr;
    Field* m_previouslySavedBrightness = nullptr;
    Field* m_previouslySavedColorTemp = nullptr;
    Field* m_previouslySavedGamma = nullptr;
    Field* m_previouslySavedRed = nullptr;
    Field* m_previouslySavedGreen = nullptr;
    Field* m_previouslySavedBlue = nullptr;
    Field* m_previouslySavedGammaLbl = nullptr;
    Field* m_previouslySavedPictureModeLbl = nullptr;
    Field* m_previouslySavedColorTempLbl = nullptr;
    Field* m_lastCalibrationSavedDataMsg = nullptr;

    // The last-result table.
    Field* m_resultCalibrationMode = nullptr;
    Field* m_lastReservationTime = nullptr;
    Field* m_objLblGamma = nullptr;
    Field* m_resultTargetBrightness = nullptr;
    Field* m_resultTargetColorTemp = nullptr;
    Field* m_resultTargetGamma = nullptr;
    Field* m_resultCurrentBrightness = nullptr;
    Field* m_resultCurrentColorTemp = nullptr;
    Field* m_resultCurrentGamma = nullptr;
    Field* m_resultDeviationBrightness = nullptr;
    Field* m_resultDeviationColorTemp = nullptr;
    Field* m_resultDeviationGamma = nullptr;
    QWidget* m_HDRContentView = nullptr;
    QWidget* m_VSeparator = nullptr;
    Field* m_gammaDEITPAvg = nullptr;
    Field* m_lastCalibrationErrorMsg = nullptr;
};

// Builds the pop-up's layout into `root` and answers its controls.
ReservationOutlets buildReservationView(QWidget& root);

// The colour of the error line of the last-result table.
QColor reservationErrorTextColor();

// Shows a message in the last-result table's message line: an error in red, any other in grey.
void showResultMessage(app::widgets::KestAttributedTextField& line, const QString& text, bool isError);

}  // namespace app::reservation
