/*
 * Shows one error panel at a time over a host widget and reports the user's answer through a
 * stored completion. A request stores the completion and queues the building of the panel; the
 * panel then calls back through the event handler interface. Replacing, closing and answering all
 * go through removePopup(), and the tracking switch is turned off while a panel is wanted and on
 * again once it is closed or answered.
 */
#include "shell/program/ErrorPopupPresenter.h"

#include <utility>

#include <QMetaObject>
#include <QWidget>

#include "platform/Logger.h"
#include "platform/qt/QueuedHandOver.h"
#include "widgets/KestErrorPopUpViewController.h"

namespace app::program {

ErrorPopupPresenter::ErrorPopupPresenter(TrackingSwitch enableTracking) : m_enableTracking(std::move(enableTracking)) {}

ErrorPopupPresenter::~ErrorPopupPresenter() { removePopup(); }

void ErrorPopupPresenter::showErrorDialog(const std::string& message, QWidget* host, Completion completion) {
    if (m_enableTracking) m_enableTracking(false);
    m_popupInteractionCompletion = std::move(completion);
    // The host is held by a QPointer because it may be deleted before the queued task runs.
    platform::qt::postQueued(this, [this, text = QString::fromStdString(message), target = QPointer<QWidget>(host)] {
        if (!target) {
            LV_LOG("The error pop-up's view is gone; the pop-up is not shown");
            return;
        }
        createErrorPopup(text, target);
    });
}

void ErrorPopupPresenter::createErrorPopup(const QString& message, QWidget* host) {
    // The replaced pop-up's completion was dropped when this one's was stored.
    removePopup();
    // Tracking stays off for the new pop-up.
    if (m_enableTracking) m_enableTracking(false);
    auto* popup = new widgets::KestErrorPopUpViewController(host);
    m_objErrorViewController = popup;
    popup->setEventHandler(this);
    const QSize panel = popup->size();
    // Centres the panel in the host's own coordinates: a host of 1100 by 720 and a panel of 400 by
    // 200 give the position 350, 260.
    popup->setGeometry(host->width() / 2 - panel.width() / 2, host->height() / 2 - panel.height() / 2, panel.width(),
                       panel.height());
    popup->raise();
    popup->show();
    if (popup->parentWidget() == nullptr) LV_LOG("Not added");
    popup->setErrorMsg(message);
}

void ErrorPopupPresenter::removePopup() {
    if (!m_objErrorViewController) return;
    widgets::KestErrorPopUpViewController* popup = m_objErrorViewController;
    // The member is cleared and the handler detached before the panel is hidden, so the panel
    // cannot report back during its removal. deleteLater() is needed because this also runs inside
    // the panel's own OK callback, where deleting it directly would destroy an object still in
    // use.
    m_objErrorViewController = nullptr;
    popup->setEventHandler(nullptr);
    popup->freeCurrentMessage();
    popup->hide();
    popup->deleteLater();
}

void ErrorPopupPresenter::closeErrorDialog() {
    if (!m_objErrorViewController) return;
    removePopup();
    // Emptied before the completion goes: an owner told of it may show a pop-up of its own.
    const Completion dropped = std::exchange(m_popupInteractionCompletion, nullptr);
    // `dropped` is destroyed only when the function returns, after this line. A pop-up that its
    // owner shows in response therefore switches tracking off last, and it stays off.
    if (m_enableTracking) m_enableTracking(true);
}

void ErrorPopupPresenter::handleErrorDialogOKEvent(const QString&, std::int32_t popupOrigin,
                                                   std::int32_t popupCloseFlow) {
    removePopup();
    if (m_enableTracking) m_enableTracking(true);
    // The completion stays stored until the next pop-up replaces it.
    if (m_popupInteractionCompletion) {
        // Called through a copy, since the completion may show another pop-up and so overwrite the
        // stored one while it is still running.
        const Completion completion = m_popupInteractionCompletion;
        completion(popupOrigin, popupCloseFlow);
    }
}

}  // namespace app::program
