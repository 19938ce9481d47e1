/*
 * Builds the frameless main window from nested layouts: the window holds the content view, which
 * stacks a title bar with the close and minimise buttons over the container for the screens.
 * Button and background clicks leave through the two optional callbacks, except minimising, which
 * the window does itself. A cover view lies outside these layouts, so setCoverView and resizeEvent
 * keep its geometry by hand.
 */
#include "shell/window/KestMainWindow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "widgets/CustomImageButton.h"
#include "widgets/KestMainWindowContentView.h"

namespace app::window {
namespace {

constexpr QSize kTitleButtonSize(22, 22);

}  // namespace

KestMainWindow::KestMainWindow(QWidget* parent)
    : QWidget(parent),
      m_contentView(new app::widgets::KestMainWindowContentView(this)),
      m_mainContentView(new QWidget(m_contentView)),
      m_closeButton(new app::widgets::CustomImageButton(m_contentView)),
      m_minimizeButton(new app::widgets::CustomImageButton(m_contentView)) {
    setWindowFlag(Qt::FramelessWindowHint);
    // Leaves the area outside the rounded corners see-through instead of filling the window's
    // rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setCornerRadius(kCornerRadius);
    m_mainContentView->setObjectName(QStringLiteral("mainContentView"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_minimizeButton->setObjectName(QStringLiteral("minimizeButton"));
    m_closeButton->setFaceFamily(QStringLiteral("close"));
    m_minimizeButton->setFaceFamily(QStringLiteral("minimize"));
    m_closeButton->setFixedSize(kTitleButtonSize);
    m_minimizeButton->setFixedSize(kTitleButtonSize);

    auto* titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(8, 4, 8, 4);
    titleBar->addWidget(m_closeButton);
    titleBar->addWidget(m_minimizeButton);
    titleBar->addStretch();
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addLayout(titleBar);
    // The stretch of 1 gives the container all the height the title bar does not use.
    content->addWidget(m_mainContentView, 1);
    auto* screens = new QVBoxLayout(m_mainContentView);
    screens->setContentsMargins(0, 0, 0, 0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_contentView);

    connect(m_closeButton, &app::widgets::PaintedButton::actionTriggered, this, [this] {
        if (onCloseClick) onCloseClick();
    });
    connect(m_minimizeButton, &app::widgets::PaintedButton::actionTriggered, this, [this] { showMinimized(); });
}

QWidget* KestMainWindow::closeButton() const { return m_closeButton; }

void KestMainWindow::setRounded(bool rounded) {
    m_rounded = rounded;
    m_contentView->setCornerRadius(rounded ? kCornerRadius : 0);
}

void KestMainWindow::setContentTopOffset(int offset) {
    // A negative offset moves the title bar with its buttons out of sight.
    m_closeButton->setVisible(offset >= 0);
    m_minimizeButton->setVisible(offset >= 0);
    // layout() is the outer layout made in the constructor. An offset of 20 gives a top margin of
    // 20; zero or a negative offset gives none.
    layout()->setContentsMargins(0, offset > 0 ? offset : 0, 0, 0);
}

void KestMainWindow::setCloseButtonEnabled(bool enabled) {
    m_closeButton->setEnabled(enabled);
    m_closeButton->setMbIsEnabled(enabled);
    // A fresh effect for each call is fine: setGraphicsEffect deletes the one installed before and
    // the button owns the new one.
    auto* effect = new QGraphicsOpacityEffect(m_closeButton);
    effect->setOpacity(enabled ? 1.0 : 0.5);
    m_closeButton->setGraphicsEffect(effect);
}

void KestMainWindow::setButtonTracking(bool on) {
    m_closeButton->setHoverTracking(on);
    m_minimizeButton->setHoverTracking(on);
}

void KestMainWindow::setCoverView(QWidget* view, int bottomMargin) {
    m_coverView = view;
    m_coverBottomMargin = bottomMargin;
    // The former cover is only forgotten here; it keeps its parent and visibility, so its owner
    // has to hide or delete it.
    if (view == nullptr) return;
    view->setParent(this);
    view->setGeometry(0, 0, width(), height() - bottomMargin);
    view->raise();
    // setParent hides a widget, so it must be shown again after the move.
    view->show();
}

void KestMainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pointer is a QPointer and turns null when the cover is deleted elsewhere. With a height
    // of 720 and a bottom margin of 40 the cover gets 680.
    if (m_coverView) m_coverView->setGeometry(0, 0, width(), height() - m_coverBottomMargin);
}

void KestMainWindow::mousePressEvent(QMouseEvent* event) {
    // Presses accepted by a child widget do not arrive here, so this reports only those that
    // nothing above the window has taken.
    if (onBackgroundClick) onBackgroundClick();
    QWidget::mousePressEvent(event);
}

}  // namespace app::window
