/*
 * Holds one result screen for the window shell: the controller owns the root widget and hands it
 * out as a plain pointer through view(). The result and texts it keeps can be read back through
 * const accessors, and stored flags answer whether the screen is open and a calibrator is
 * connected. Its links to the rest of the program come in at construction, as a set of ports and
 * an optional notification centre.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QWidget>

#include "platform/NotificationCenter.h"
#include "screens/result/ResultScreenPorts.h"
#include "screens/result/ResultScreenTexts.h"
#include "shell/window/ScreenControllers.h"

class QLabel;
class QStackedWidget;

namespace app::widgets {
class KestAttributedTextField;
class KestCustomButton;
class KestView;
}
namespace app::report {
class KestCIChartView;
}

namespace app::result {

// The calibration result screen: target, result and deviation of brightness,
// colour temperature and gamma, the chart of the measured primaries and white,
// the preview, Before/After, validation and Main.
class CalibrationResultViewController final : public app::window::IResultScreenController {
public:
    static constexpr auto kPictureModeFlagLife = std::chrono::seconds(42);
    static constexpr auto kBeforeAfterLock = std::chrono::seconds(3);
    static constexpr std::int32_t kValidationFromCalibrationResult = 2;

    // `local`: the program's in-process centre ("CalibratorListUpdated"); may be null.
    CalibrationResultViewController(ResultScreenPorts ports, platform::NotificationCenter* local);
    ~CalibrationResultViewController() override;
    CalibrationResultViewController(const CalibrationResultViewController&) = delete;
    CalibrationResultViewController& operator=(const CalibrationResultViewController&) = delete;

    // app::window::IResultScreenController
    QWidget* view() override { return m_view.get(); }
    void enableTracking(bool on) override;
    // Answers from the stored flag alone, without asking the widget whether it is visible, so code
    // that opens or closes the screen must keep the flag in step.
    bool readDisplayState() const override { return m_bIsCalibrationresultViewAlreadyOpened; }

    void viewWillAppear();

    void btnBeforeClicked();
    void btnAfterClicked();
    void btnValidationClicked();
    void btnGoToMainClicked();
    void updateValidationButtonState();
    void updateCalibratorListPopUp();
    bool handleProfileSavedOnValidationClicked();

    // Both accessors return references to members: copy the values if they are needed after the
    // next change or after the controller is gone.
    const ResultScreenTexts& texts() const { return m_texts; }
    const CalibrationResultInfo& shownResult() const { return m_result; }
    int tabPage() const;
    bool isCalibratorConnected() const { return m_isCalibratorConnected; }

private:
    void build();
    void setupUI();
    void updatePreview();
    void updateChartView();
    void hideHDRGammaEOTFView(bool hide, int separatorHeight);
    void disbaleSetPictureModeChangeOnCalibrationSuccess();
    void beforeAfter(widgets::KestCustomButton* clicked, const std::function<int()>& change);
    void later(platform::Clock::Duration delay, std::function<void()> task);

    ResultScreenPorts m_ports;
    // Not owned: nothing here keeps the centre alive, and each use has to allow for null.
    platform::NotificationCenter* m_local;
    platform::NotificationCenter::ObserverId m_observer = 0;
    // Members are destroyed in reverse order, so m_alive goes before the view and the ports go
    // after it. Weak pointers to m_alive have then expired when the widgets are deleted, unless a
    // shared copy is held elsewhere.
    std::unique_ptr<QWidget> m_view;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    CalibrationResultInfo m_result{};
    ResultScreenTexts m_texts;
    bool m_bIsCalibrationresultViewAlreadyOpened = false;
    bool m_isCalibratorConnected = false;
    int m_separatorConstant = 0;

    // Plain pointers that do not own their widgets. They are null until assigned, so a method that
    // can run earlier has to check them.
    widgets::KestAttributedTextField* m_objLblTargetBrightness = nullptr;
    widgets::KestAttributedTextField* m_objLblCurrentBrightness = nullptr;
    widgets::KestAttributedTextField* m_objLblDeviationBrightness = nullptr;
    widgets::KestAttributedTextField* m_objLblTargetColorTemperature = nullptr;
    widgets::KestAttributedTextField* m_objLblCurrentColorTemperature = nullptr;
    widgets::KestAttributedTextField* m_objLblDeviationColorTemperature = nullptr;
    widgets::KestAttributedTextField* m_objLblGamma = nullptr;
    widgets::KestAttributedTextField* m_objLblTargetGamma = nullptr;
    widgets::KestAttributedTextField* m_objLblCurrentGamma = nullptr;
    widgets::KestAttributedTextField* m_objLblDeviationGamma = nullptr;
    widgets::KestAttributedTextField* m_ObjHDRGamaEOFT = nullptr;
    widgets::KestView* m_objHDRGammaEOTFView = nullptr;
    QStackedWidget* m_objCalibrationTabs = nullptr;
    report::KestCIChartView* m_CIEChartView = nullptr;
    QLabel* m_previewImage = nullptr;
    widgets::KestCustomButton* m_ValidationBtn = nullptr;
    widgets::KestCustomButton* m_GotoMainBtn = nullptr;
    widgets::KestCustomButton* m_BeforeBtn = nullptr;
    widgets::KestCustomButton* m_AfterBtn = nullptr;
};

}  // namespace app::result
