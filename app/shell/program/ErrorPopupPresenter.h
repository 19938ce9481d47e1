#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "shell/hub/IMainWindowController.h"
#include "widgets/IErrorDialogEventHandler.h"
#include "widgets/KestErrorPopUpViewController.h"

class QWidget;

namespace app::program {

// The one error pop-up of the program, laid over the centre of a host view.
// The completion is stored at once and the panel is built on a later pass of
// the main thread's event loop, so it shows after the caller's current work.
// A new pop-up closes the open one without calling the old completion; the
// user's OK (flow 2) or close (flow 1) calls the stored completion once. A
// pop-up that goes away unanswered (replaced or closed) drops its completion
// uncalled, so that an owner can hear of it (shell/hub/UnansweredPopup.h).
// Main thread only.
class ErrorPopupPresenter final : public QObject, private widgets::IErrorDialogEventHandler {
    Q_OBJECT
public:
    using Completion = IMainWindowController::PopupCompletion;
    // Hover tracking of the main window: off while a pop-up is open.
    using TrackingSwitch = std::function<void(bool enabled)>;

    explicit ErrorPopupPresenter(TrackingSwitch enableTracking = {});
    ~ErrorPopupPresenter() override;

    // Stores the completion (replacing any earlier one) and schedules the panel over `host`.
    void showErrorDialog(const std::string& message, QWidget* host, Completion completion);
    // Removes an open pop-up and drops its completion uncalled.
    void closeErrorDialog();
    bool isErrorDialogOpen() const { return m_objErrorViewController != nullptr; }
    widgets::KestErrorPopUpViewController* popup() const { return m_objErrorViewController; }

private:
    void createErrorPopup(const QString& message, QWidget* host);
    void removePopup();
    void handleErrorDialogOKEvent(const QString& message, std::int32_t popupOrigin,
                                  std::int32_t popupCloseFlow) override;

    TrackingSwitch m_enableTracking;
    QPointer<widgets::KestErrorPopUpViewController> m_objErrorViewController;
    Completion m_popupInteractionCompletion;
};

}  // namespace app::program
