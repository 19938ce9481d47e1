/*
 * Builds an error panel and runs it until it is closed. The label's text is the only store of the
 * message: setErrorMsg writes it as HTML, and updatePopup and closeDialog read it back as plain
 * text. A new height comes back through resizeEvent, which places the children again. Both buttons
 * end in closeDialog, whose flag is not reset, so one pop-up object reports at most once.
 */
#include "widgets/KestErrorPopUpViewController.h"

#include <algorithm>
#include <memory>

#include <QPainter>
#include <QTextDocument>

#include "widgets/CustomImageButton.h"
#include "widgets/ErrorPopUpSizing.h"
#include "widgets/IErrorDialogEventHandler.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Theme.h"
#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

// The panel's layout: its width, the message's side margins and top, the space
// kept below the message for the OK button, and the two buttons.
constexpr int kPanelWidth = 440;
constexpr int kMessageSideMargin = 30;
constexpr int kMessageTop = 44;
// The OK button takes 30 + 20 of these 70 pixels, which leaves a gap of 20 under the message.
constexpr int kSpaceBelowMessage = 70;
constexpr QSize kOkButtonSize(120, 30);
constexpr int kOkButtonBottomMargin = 20;
constexpr QSize kCloseButtonSize(24, 24);
constexpr int kCloseButtonMargin = 10;
constexpr double kMessageFontSize = 13;
constexpr double kPanelCornerRadius = 6;

}  // namespace

KestErrorPopUpViewController::KestErrorPopUpViewController(QWidget* parent)
    : PaintedView(parent),
      m_messageLabel(new KestAttributedTextField(this)),
      m_okButton(new KestCustomButton(this)),
      m_closeButton(new CustomImageButton(this)) {
    const Theme& colours = theme();
    // The message is laid out and measured with the label's font, so the font has to be in place
    // before the first setErrorMsg.
    m_messageLabel->setFont(UIHelper::getDesiredTypeFace(kMessageFontSize, 0));
    // The label receives HTML from a text document, so its format is fixed instead of being
    // detected from the text.
    m_messageLabel->setTextFormat(Qt::RichText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    QPalette labelColours = m_messageLabel->palette();
    labelColours.setColor(QPalette::WindowText, colours.primaryText);
    m_messageLabel->setPalette(labelColours);

    m_okButton->setObjectName(QStringLiteral("errorPopUpOkButton"));
    m_okButton->setXibLocKey(QStringLiteral("T_OK"));
    m_okButton->setNormalColor(colours.accent);
    m_okButton->setFocusColor(colours.accentHover);
    m_okButton->setPressedColor(colours.accentPressed);
    m_okButton->setSelectedColor(colours.accent);
    m_okButton->setCornerRadius(4);
    m_okButton->setMbIsEnabled(true);
    m_closeButton->setObjectName(QStringLiteral("errorPopUpCloseButton"));
    m_closeButton->setFaceFamily(QStringLiteral("btn_close"));
    connect(m_okButton, &PaintedButton::actionTriggered, this, &KestErrorPopUpViewController::onOKButtonClicked);
    connect(m_closeButton, &PaintedButton::actionTriggered, this, &KestErrorPopUpViewController::onXButtonClicked);

    setPreferredSize(QSize(kPanelWidth, errorPopUpHeight(0)));
    resize(kPanelWidth, errorPopUpHeight(0));
    // A hidden widget gets its resize event only when it is about to be shown. Placing the
    // children now gives the label its width of 440 - 2 x 30 = 380, which a setErrorMsg before the
    // first show needs for wrapping.
    layOutChildren();
}

void KestErrorPopUpViewController::setErrorMsg(const QString& message) {
    const std::unique_ptr<QTextDocument> document =
        errorMessageDocument(message, m_messageLabel->font(), m_messageLabel->width());
    m_messageLabel->setText(document->toHtml());
    updatePopup();
}

// The document is rebuilt from the label's own text, so this can be called without the message at
// hand. The label's width depends on the panel's width alone, so a change of height does not wrap
// the text differently.
void KestErrorPopUpViewController::updatePopup() {
    const std::unique_ptr<QTextDocument> document =
        errorMessageDocument(readCurrentMessage(), m_messageLabel->font(), m_messageLabel->width());
    setGeometry(withHeightKeepingBottom(geometry(), errorPopUpHeight(errorMessageFittingHeight(*document))));
}

// Passing the text through a document removes the markup and turns paragraphs back into line
// breaks. A cleared label gives an empty string.
QString KestErrorPopUpViewController::readCurrentMessage() const {
    QTextDocument document;
    document.setHtml(m_messageLabel->text());
    return document.toPlainText();
}

void KestErrorPopUpViewController::freeCurrentMessage() {
    m_messageLabel->setText(QString());
}

void KestErrorPopUpViewController::onOKButtonClicked() {
    closeDialog(static_cast<std::int32_t>(ErrorPopUpCloseFlow::OkButton));
}

void KestErrorPopUpViewController::onXButtonClicked() {
    closeDialog(static_cast<std::int32_t>(ErrorPopUpCloseFlow::CloseButton));
}

// A second close (a double click on a button) reports nothing more.
void KestErrorPopUpViewController::closeDialog(std::int32_t closeFlow) {
    if (m_isClosed) return;
    // Set before the handler runs, so a close requested from within the handler returns at once.
    m_isClosed = true;
    // Read before the label is cleared, as the label holds the only copy of the message.
    const QString message = readCurrentMessage();
    freeCurrentMessage();
    lower();
    hide();
    // The report comes last, so the handler finds the panel already hidden and emptied. Without a
    // handler the panel just closes.
    if (m_handler) m_handler->handleErrorDialogOKEvent(message, m_popupOrigin, closeFlow);
}

void KestErrorPopUpViewController::paint(QPainter& painter) {
    const Theme& colours = theme();
    painter.setPen(QPen(colours.faceBorder, 1));
    painter.setBrush(colours.panelBackground);
    // The inset of half a pixel puts the 1-pixel border on pixel centres: at a width of 440 it
    // runs from 0.5 to 439.5, and no side is cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelCornerRadius, kPanelCornerRadius);
}

void KestErrorPopUpViewController::resizeEvent(QResizeEvent* event) {
    PaintedView::resizeEvent(event);
    layOutChildren();
}

// The close button keeps to the upper right corner and the OK button to the middle of the bottom:
// at a width of 440 their left edges are 440 - 24 - 10 = 406 and (440 - 120) / 2 = 160.
void KestErrorPopUpViewController::layOutChildren() {
    const int panelWidth = width();
    const int panelHeight = height();
    m_closeButton->setGeometry(QRect(QPoint(panelWidth - kCloseButtonSize.width() - kCloseButtonMargin,
                                            kCloseButtonMargin),
                                     kCloseButtonSize));
    m_okButton->setGeometry(QRect(QPoint((panelWidth - kOkButtonSize.width()) / 2,
                                         panelHeight - kOkButtonSize.height() - kOkButtonBottomMargin),
                                  kOkButtonSize));
    // The message gets the height that is left over: a panel 195 high gives it 195 - 44 - 70 = 81.
    // Panels lower than 114 would give a negative height, which becomes 0.
    m_messageLabel->setGeometry(kMessageSideMargin, kMessageTop, panelWidth - 2 * kMessageSideMargin,
                                std::max(0, panelHeight - kMessageTop - kSpaceBelowMessage));
}

}  // namespace app::widgets
