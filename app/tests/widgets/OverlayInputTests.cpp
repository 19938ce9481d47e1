/*
 * Checks that an overlay laid over a window keeps mouse and keyboard input from the widgets
 * beneath it. The fixture builds a window with a button and a text field, and each test covers it
 * with an overlay and sends input to the native window, so that Qt does its usual routing. The
 * last test follows the keyboard focus, which must return to the field when the overlay is hidden
 * or deleted.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "widgets/KestOverlayView.h"

namespace app::widgets {
namespace {

// A window with a button and a text field, both able to take the keyboard.
class WidgetsOverlayInput : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(240, 80);
        m_button = new QPushButton("Start", &m_window);
        m_button->setGeometry(10, 10, 100, 30);
        m_button->setFocusPolicy(Qt::StrongFocus);
        m_field = new QLineEdit(&m_window);
        m_field->setGeometry(120, 10, 100, 30);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        // A widget has focus only while its window is active, so the focus checks mean nothing
        // before this wait succeeds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // The overlay is created after the button and the field, which puts it above them in the
    // stacking order. The window owns it, unless the test deletes it earlier.
    KestOverlayView* coverWindow() {
        auto* overlay = new KestOverlayView(&m_window);
        overlay->setGeometry(m_window.rect());
        overlay->show();
        return overlay;
    }

    // Events sent to the QWindow are routed by position and focus. Sent straight to a widget, they
    // would bypass the overlay and prove nothing.
    QWindow* handle() { return m_window.windowHandle(); }

    // Keys through the window, so they go wherever the window sends its keyboard input.
    void typeText(const char* text) {
        for (const char* key = text; *key; ++key) QTest::keyClick(handle(), *key);
    }

    QWidget m_window;
    QPushButton* m_button = nullptr;
    QLineEdit* m_field = nullptr;
};

TEST_F(WidgetsOverlayInput, ClicksReachNothingBeneath) {
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    coverWindow();
    QTest::mouseClick(handle(), Qt::LeftButton, {}, m_button->geometry().center());
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, m_button->geometry().center());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, m_field->geometry().center());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(m_field->hasFocus());
}

TEST_F(WidgetsOverlayInput, KeysReachNeitherTheFocusedButtonNorTheField) {
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    for (QWidget* focused : {static_cast<QWidget*>(m_button), static_cast<QWidget*>(m_field)}) {
        focused->setFocus();
        // Destroyed at the end of each pass, so the next widget takes the focus in an uncovered
        // window. Deleting a child also detaches it from its parent, so the window does not delete
        // it again.
        std::unique_ptr<KestOverlayView> overlay(coverWindow());
        QTest::keyClick(handle(), Qt::Key_Space);
        QTest::keyClick(handle(), Qt::Key_Tab);
        typeText("42");
        QTest::keyClick(handle(), Qt::Key_Return);
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(m_field->text(), "");
}

TEST_F(WidgetsOverlayInput, GivesTheFocusBackWhenItGoes) {
    m_field->setFocus();
    auto* overlay = coverWindow();
    EXPECT_FALSE(m_field->hasFocus());
    overlay->hide();
    EXPECT_TRUE(m_field->hasFocus());
    // Typing shows that keys really arrive at the field again, beyond what hasFocus() reports.
    typeText("7");
    EXPECT_EQ(m_field->text(), "7");

    // The second way for an overlay to go: deleted while still showing, with no hide() before it.
    overlay->show();
    delete overlay;
    EXPECT_TRUE(m_field->hasFocus());
}

}  // namespace
}  // namespace app::widgets
