/*
 * Builds and paints the reminder's fixed-size, frameless window. The constructor places each
 * widget by arithmetic on the constants below, with no layout, and turns button actions into the
 * window's two signals; what a click leads to is left to whoever connects to them. Without a
 * system frame, the window paints its own title band and moves itself from the mouse events that
 * reach its background.
 */
#include "ReminderWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/CustomImageButton.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"
#include "widgets/UIHelper.h"

namespace helpers::nudgelet {
namespace {

using app::widgets::localizedString;

// Sizes are in Qt's device-independent pixels. The two buttons, the gap of 10 and both margins
// take 110 + 200 + 10 + 40 = 360 of the 440, so a wider button has 80 to grow into.
constexpr int kWidth = 440;
constexpr int kHeight = 180;
constexpr int kMargin = 20;
constexpr int kButtonHeight = 30;
constexpr int kCancelWidth = 110;
constexpr int kCalibrateWidth = 200;
constexpr int kCrossSize = 24;

void setTextColour(QLabel* label, const QColor& colour) {
    // The palette is changed on a copy and set back, so the label's other colours stay as they
    // were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

ReminderWindow::ReminderWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_title(new QLabel(this)),
      m_message(new QLabel(this)),
      m_close(new app::widgets::CustomImageButton(this)),
      m_cancel(new app::widgets::KestCustomButton(this)),
      m_calibrate(new app::widgets::KestCustomButton(this)) {
    using app::widgets::UIHelper;
    const app::widgets::Theme& colours = app::widgets::theme();
    setWindowTitle(localizedString(QStringLiteral("Lumivane")));
    setFixedSize(kWidth, kHeight);

    m_title->setText(localizedString(QStringLiteral("Lumivane")));
    m_title->setFont(UIHelper::getDesiredTypeFace(14, 1));
    setTextColour(m_title, colours.primaryText);
    // Leaves room for the cross: 440 - 40 - 24 = 376 wide, so the title ends at 396, before the
    // cross begins at 408.
    m_title->setGeometry(kMargin, 0, kWidth - 2 * kMargin - kCrossSize, kTitleBandHeight);

    m_close->setObjectName(QStringLiteral("reminderCloseButton"));
    m_close->setFaceFamily(QStringLiteral("btn_close"));
    // Sits 8 from the right edge and is centred in the band: x = 440 - 24 - 8 = 408, y = (36 - 24)
    // / 2 = 6.
    m_close->setGeometry(kWidth - kCrossSize - 8, (kTitleBandHeight - kCrossSize) / 2, kCrossSize, kCrossSize);

    m_message->setText(QStringLiteral("%1\n%2").arg(localizedString(QStringLiteral("T_SCHEDULED_TO_RUN_CALIBRATION")),
                                                    localizedString(QStringLiteral("T_TO_RUN_CALIBRATION_NOW_CLICK_CALIBRATION"))));
    m_message->setFont(UIHelper::getDesiredTypeFace(13, 0));
    m_message->setAlignment(Qt::AlignCenter);
    setTextColour(m_message, colours.primaryText);
    // The message fills what is left between band and buttons: it starts at 36 + 12 = 48, the
    // buttons at 180 - 20 - 30 = 130, and the gap of 8 leaves it 130 - 48 - 8 = 74 high.
    const int messageTop = kTitleBandHeight + 12;
    const int buttonTop = kHeight - kMargin - kButtonHeight;
    m_message->setGeometry(kMargin, messageTop, kWidth - 2 * kMargin, buttonTop - messageTop - 8);

    m_cancel->setObjectName(QStringLiteral("reminderCancelButton"));
    m_cancel->setXibLocKey(QStringLiteral("T_CANCEL"));
    m_cancel->setNormalColor(colours.faceNormal);
    m_cancel->setFocusColor(colours.faceHover);
    m_cancel->setPressedColor(colours.facePressed);
    m_cancel->setSelectedColor(colours.faceNormal);
    m_cancel->setCornerRadius(4);
    m_cancel->setMbIsEnabled(true);

    m_calibrate->setObjectName(QStringLiteral("reminderCalibrateButton"));
    m_calibrate->setXibLocKey(QStringLiteral("T_CALIBRATION_FOR_PICTUREMODE"));
    m_calibrate->setNormalColor(colours.accent);
    m_calibrate->setFocusColor(colours.accentHover);
    m_calibrate->setPressedColor(colours.accentPressed);
    m_calibrate->setSelectedColor(colours.accent);
    m_calibrate->setCornerRadius(4);
    // Stays off until enableCalibrate, so no click can start a calibration before the run check
    // has passed.
    m_calibrate->setEnabled(false);

    // Placed from the right edge inwards: Calibrate starts at 440 - 20 - 200 = 220 and Cancel at
    // 220 - 10 - 110 = 100.
    const int calibrateLeft = kWidth - kMargin - kCalibrateWidth;
    m_calibrate->setGeometry(calibrateLeft, buttonTop, kCalibrateWidth, kButtonHeight);
    m_cancel->setGeometry(calibrateLeft - 10 - kCancelWidth, buttonTop, kCancelWidth, kButtonHeight);

    connect(m_calibrate, &app::widgets::PaintedButton::actionTriggered, this, &ReminderWindow::calibrateClicked);
    connect(m_cancel, &app::widgets::PaintedButton::actionTriggered, this, &ReminderWindow::cancelClicked);
    // The cross shares Cancel's signal, so both ways of dismissing the window end the same way.
    connect(m_close, &app::widgets::PaintedButton::actionTriggered, this, &ReminderWindow::cancelClicked);
}

void ReminderWindow::enableCalibrate() {
    m_calibrate->setMbIsEnabled(true);
    m_calibrate->setEnabled(true);
}

void ReminderWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background goes first, because the band is painted over its top 36 rows.
    painter.fillRect(rect(), kBackgroundColour);
    painter.fillRect(QRect(0, 0, width(), kTitleBandHeight), kTitleBandColour);
}

void ReminderWindow::mousePressEvent(QMouseEvent* event) {
    // Keeps where in the window the press fell: a press at (510, 320) on a window at (500, 300)
    // gives (10, 20).
    if (event->button() == Qt::LeftButton) m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void ReminderWindow::mouseMoveEvent(QMouseEvent* event) {
    // Taking the offset off again keeps the same point under the pointer: with (10, 20), a pointer
    // at (600, 400) puts the window at (590, 380).
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

}  // namespace helpers::nudgelet
