/*
 * Opens the real update window through the manager and operates it with pointer and key events,
 * then checks the notification count, the recorded addresses and the window's state. showWindow()
 * serves a newer version, runs the check and waits until the window is on screen; tests then
 * change the server's answer, because the download button asks the server again. Closing has to
 * post the notification exactly once whichever way it happens, while a refused download has to
 * leave the window open. The last tests look at position and rendered pixels.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCloseEvent>
#include <QCursor>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "UpdateFixture.h"
#include "updates/AutoUpdateWindowController.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Theme.h"

namespace app::settings::updates::testing {
namespace {

// A click as the pointer gives it: move in, press, release.
void click(QWidget* button) {
    QWidget* window = button->window();
    // The events go to the native window, not to the button, so the point is given in window
    // coordinates and Qt finds the widget under it.
    const QPoint point = button->mapTo(window, button->rect().center());
    // QTest events do not have to move the system cursor, so it is placed over the button for code
    // that asks for its position.
    QCursor::setPos(window->mapToGlobal(point));
    QTest::mouseMove(window->windowHandle(), point);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, point);
}

// Sum of the three channel differences, from 0 to 765; alpha is ignored. (10, 20, 30) and (12, 19,
// 30) are 3 apart.
int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class AutoUpdateWindow : public UpdateFixture {
protected:
    // The check finds 9.0.0 and shows the window.
    AutoUpdateWindowController* showWindow() {
        m_server.serve("Lumivane_9.0.0.zip");
        // Failures are returned as nullptr because ASSERT macros need a function that returns
        // void; each caller asserts on the pointer instead.
        if (!manager().shouldShowAutoUpdate()) return nullptr;
        AutoUpdateWindowController* window = manager().windowController();
        if (window == nullptr || !QTest::qWaitForWindowExposed(window)) return nullptr;
        return window;
    }
    std::string archiveUrl(const char* name) { return m_baseUrl + "ExternalService/Lumivane/Linux/" + name; }
};

struct CloseCase {
    const char* name;
    std::function<void(AutoUpdateWindowController*)> close;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class AutoUpdateWindowClose : public AutoUpdateWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AutoUpdateWindowClose, PostsTheNotificationOnceAndHides) {
    AutoUpdateWindowController* window = showWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(m_notifications, 0);

    // The Download row closes only after the server has answered, so the test waits for the window
    // to hide instead of checking at once.
    GetParam().close(window);
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(m_notifications, 1);

    window->close();  // any later close posts nothing more
    // The hidden window still exists, so this click shows that a second way of closing adds no
    // second notification.
    click(window->cancelButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_notifications, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AutoUpdateWindowClose,
    ::testing::Values(CloseCase{"Close", [](auto* w) { click(w->closeButton()); }},
                      CloseCase{"Cancel", [](auto* w) { click(w->cancelButton()); }},
                      CloseCase{"Download", [](auto* w) { click(w->downloadButton()); }},
                      CloseCase{"WindowManager",
                                [](auto* w) {
                                    // Sent to the native window, the way a close request from the
                                    // window manager arrives, and not by calling close() on the
                                    // widget.
                                    QCloseEvent event;
                                    QCoreApplication::sendEvent(w->windowHandle(), &event);
                                }},
                      CloseCase{"Escape", [](auto* w) { QTest::keyClick(w, Qt::Key_Escape); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoUpdateWindow, DownloadOpensTheArchiveTheServerNamesAtTheClick) {
    AutoUpdateWindowController* window = showWindow();
    ASSERT_NE(window, nullptr);
    m_server.serve("Lumivane_9.1.0.zip\r\n");  // changed since the check

    click(window->downloadButton());
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    // Exactly one address is opened, built from the new answer and not from the 9.0.0 found by the
    // check; its line end is gone.
    EXPECT_EQ(m_opened, std::vector<std::string>{archiveUrl("Lumivane_9.1.0.zip")});
    EXPECT_EQ(m_notifications, 1);
}

struct RefusedCase {
    const char* name;
    QByteArray body;
    int status;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class AutoUpdateWindowDownloadRefused : public AutoUpdateWindow, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AutoUpdateWindowDownloadRefused, OpensNothingAndStaysOpen) {
    AutoUpdateWindowController* window = showWindow();
    ASSERT_NE(window, nullptr);
    m_server.serve(GetParam().body, GetParam().status);
    // The check has already made requests, so the click's own request is recognised by the count
    // rising above this value.
    const int before = m_server.requestCount();

    click(window->downloadButton());
    // Both conditions are needed: the count shows that the request arrived, and the flag shows
    // that its answer has been dealt with. The flag alone would also hold if no download had
    // started.
    ASSERT_TRUE(waitUntil([&] { return m_server.requestCount() > before && !window->isDownloadRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(m_notifications, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->downloadButton()->isEnabled());

    click(window->cancelButton());  // the window still closes
    EXPECT_EQ(m_notifications, 1);
}

// NotFound carries a valid archive name, so only its status can cause the refusal.
INSTANTIATE_TEST_SUITE_P(Texts, AutoUpdateWindowDownloadRefused,
                         ::testing::Values(RefusedCase{"QueryAndDots", "Lumivane_9.0.0.zip?x=../y", 200},
                                           RefusedCase{"OtherArchive", "other.zip", 200},
                                           RefusedCase{"NotFound", "Lumivane_9.0.0.zip", 404}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoUpdateWindow, StaysResponsiveWhileDownloadWaitsAndCancelEndsTheWait) {
    AutoUpdateWindowController* window = showWindow();
    ASSERT_NE(window, nullptr);
    LoopbackServer::Answer silent;
    silent.kind = LoopbackServer::Answer::Kind::Silent;
    m_server.setAnswer(silent);

    click(window->downloadButton());
    // The server never answers, so getting here shows that the click did not wait for it.
    EXPECT_TRUE(window->isDownloadRunning());
    click(window->cancelButton());
    // Checked without waiting: cancel has to hide the window and end the download before the click
    // returns.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isDownloadRunning());
    EXPECT_EQ(m_notifications, 1);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(AutoUpdateWindow, IsCentredOnTheFullScreenAndStaysOnTop) {
    AutoUpdateWindowController* window = showWindow();
    ASSERT_NE(window, nullptr);
    // The full screen geometry, including the space of panels, and not availableGeometry().
    const QRect screen = window->screen()->geometry();
    const QRect frame = window->frameGeometry();
    // QRect::center() rounds to whole pixels, so an odd and an even size can differ by one.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A look check of the rendered window: title bar, body, the accented Download
// button and drawn message text.
TEST_F(AutoUpdateWindow, Screenshot) {
    AutoUpdateWindowController* window = showWindow();
    ASSERT_NE(window, nullptr);
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    const widgets::Theme& theme = widgets::theme();

    EXPECT_LE(colourDistance(image.pixelColor(4, 4), theme.panelBackground), 6);
    EXPECT_LE(colourDistance(image.pixelColor(4, image.height() - 4), theme.windowBackground), 6);
    const QWidget* download = window->downloadButton();
    // Six pixels in from the left edge at half height, to meet the button's fill and not its
    // label.
    const QPoint inside = download->mapTo(window, QPoint(6, download->height() / 2));
    EXPECT_LE(colourDistance(image.pixelColor(inside), theme.accent), 30);

    const QRect text(window->descriptionField()->mapTo(window, QPoint(0, 0)), window->descriptionField()->size());
    int textPixels = 0;
    // bottom() and right() are the last pixels inside a QRect, hence <=.
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            // The high threshold counts only strongly contrasting pixels, so faint smoothed edges
            // of letters do not add up to text.
            if (colourDistance(image.pixelColor(x, y), theme.windowBackground) > 150) ++textPixels;
        }
    }
    EXPECT_GT(textPixels, 50);
    // One line break, so the message has exactly two lines.
    EXPECT_EQ(window->descriptionField()->text().count(QLatin1Char('\n')), 1);
}

}  // namespace
}  // namespace app::settings::updates::testing
