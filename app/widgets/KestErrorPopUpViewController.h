#pragma once

#include <cstdint>

#include <QString>

#include "widgets/PaintedView.h"

namespace app::widgets {

class CustomImageButton;
class IErrorDialogEventHandler;
class KestAttributedTextField;
class KestCustomButton;

// The in-window error pop-up: a panel with the message, an OK button and a
// close button, laid over the current screen by the UI hub. It grows upwards
// with the number of lines its message needs. When the user closes it, it
// clears its message, hides itself and reports the message, its origin and
// which button closed it to its handler, once.
class KestErrorPopUpViewController : public PaintedView {
    Q_OBJECT
public:
    explicit KestErrorPopUpViewController(QWidget* parent = nullptr);

    // The receiver of the closing report; not owned, may be none.
    void setEventHandler(IErrorDialogEventHandler* handler) { m_handler = handler; }
    std::int32_t popupOrigin() const { return m_popupOrigin; }
    void setPopupOrigin(std::int32_t origin) { m_popupOrigin = origin; }

    // Shows `message` centred with 10 pixels between lines, then sizes the pop-up.
    void setErrorMsg(const QString& message);
    // Height 195 + 21 per 22 pixels of message, keeping the bottom edge.
    void updatePopup();
    QString readCurrentMessage() const;
    void freeCurrentMessage();

    void onOKButtonClicked();
    void onXButtonClicked();
    // Closes the pop-up: flow 1 for the close button, 2 for OK.
    void closeDialog(std::int32_t closeFlow);

    KestAttributedTextField* messageLabel() const { return m_messageLabel; }
    KestCustomButton* okButton() const { return m_okButton; }
    CustomImageButton* closeButton() const { return m_closeButton; }

protected:
    void paint(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutChildren();

    KestAttributedTextField* m_messageLabel;
    KestCustomButton* m_okButton;
    CustomImageButton* m_closeButton;
    IErrorDialogEventHandler* m_handler = nullptr;
    std::int32_t m_popupOrigin = 0;
    bool m_isClosed = false;
};

}  // namespace app::widgets
