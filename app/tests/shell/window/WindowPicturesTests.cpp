/*
 * Checks that the pictures named by the title bar buttons and the tutorial are in the image store,
 * and that the window paints its buttons and background. The TitleBar fixture shows a real window
 * and sends pointer events to its native handle, while closeClicks counts the calls of the
 * window's close callback. The other tests show no window: they render into a transparent image
 * and compare pixels, or page through the tutorial and then ask the shared store which names it
 * missed.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWindow>

#include "shell/window/KestMainWindow.h"
#include "shell/window/TutorialViewController.h"
#include "widgets/CustomImageButton.h"
#include "widgets/ImageStore.h"

namespace window_test {
namespace {

using app::widgets::CustomImageButton;
using app::widgets::ImageStore;
using app::window::KestMainWindow;

// The shown main window with the pointer driven through it, as on a desktop.
class TitleBar : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(KestMainWindow::kWindowSize);
        window.move(0, 0);
        window.onCloseClick = [this] { ++closeClicks; };
        window.show();
        // The mouse events go to the native window, so the test waits until it is on screen. If
        // the wait fails, the assertion ends SetUp and the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The cursor outlives the window, so it is parked outside; otherwise the next test could begin
    // with the pointer already over a button.
    void TearDown() override { pointerTo(QPoint(-100, -100)); }

    // Gives null when no child button has this name. click() dereferences its target, so it must
    // be given a name that exists.
    CustomImageButton* button(const char* name) { return window.findChild<CustomImageButton*>(name); }
    // Moves both the system cursor, in screen coordinates, and the simulated mouse, in window
    // coordinates, so that code asking either one finds the same place.
    void pointerTo(QPoint point) {
        QCursor::setPos(window.mapToGlobal(point));
        QTest::mouseMove(window.windowHandle(), point);
    }
    // Moves in from outside the button, then presses and releases on it.
    void click(const QWidget* target) {
        // The events are sent to the window and not to the button, so the button's centre is
        // translated into window coordinates first.
        const QPoint centre = target->mapTo(&window, target->rect().center());
        pointerTo(centre + QPoint(0, 200));
        pointerTo(centre);
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centre);
    }

    KestMainWindow window;
    int closeClicks = 0;
};

TEST_F(TitleBar, CloseAndMinimiseButtonsHaveAFaceForEveryLook) {
    for (const char* name : {"closeButton", "minimizeButton"}) {
        CustomImageButton* face = button(name);
        ASSERT_NE(face, nullptr) << name;
        for (const QString& image : {face->normalImage(), face->focusImage(), face->selectedImage(), face->disableImage()}) {
            EXPECT_TRUE(ImageStore::hasImage(image)) << name << ": " << image.toStdString();
        }
        // The face is painted: the button is not transparent at its centre.
        QImage shown(face->size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency, an alpha above 0 at the centre can only come from what
        // the button paints. DrawChildren without DrawWindowBackground keeps the widget background
        // from filling the image and hiding a missing face.
        shown.fill(Qt::transparent);
        face->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_GT(shown.pixelColor(shown.rect().center()).alpha(), 0) << name;
    }
}

TEST_F(TitleBar, AClickOnCloseAsksToCloseTheWindow) {
    click(button("closeButton"));
    EXPECT_EQ(closeClicks, 1);
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(TitleBar, AClickOnMinimiseMinimisesTheWindow) {
    click(button("minimizeButton"));
    EXPECT_TRUE(window.isMinimized());
    // The count also shows that the click did not land on the close button.
    EXPECT_EQ(closeClicks, 0);
}

TEST_F(TitleBar, ADisabledCloseButtonDoesNotClose) {
    // The click below still sends a full press and release; only the disabled state keeps the
    // callback from running.
    window.setCloseButtonEnabled(false);
    click(button("closeButton"));
    EXPECT_EQ(closeClicks, 0);
}

// What the window paints where no screen covers it.
QImage renderWindow(KestMainWindow& window) {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The window background is left out here as well, so a pixel that neither the window nor its
    // children paint stays transparent. The check of the rounded corner depends on this.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(MainWindowContent, PaintsTheBodyTextureWithRoundedCornersOnlyWhileWindowed) {
    const QImage texture = ImageStore::shared().pixmap("result_body_bg").toImage();
    ASSERT_FALSE(texture.isNull());
    KestMainWindow window;
    window.resize(KestMainWindow::kWindowSize);
    // The texture is expected to repeat from the window's top left corner, so a window position
    // maps to the texture by remainder. With a texture 100 pixels wide, x = 250 would read column
    // 50.
    const auto textureAt = [&](QPoint p) { return texture.pixelColor(p.x() % texture.width(), p.y() % texture.height()); };
    const QPoint body(window.width() / 2, window.height() - 5);
    const QPoint corner(0, 0);

    QImage windowed = renderWindow(window);
    EXPECT_EQ(windowed.pixelColor(body), textureAt(body));
    // The neighbouring pixel is compared too, so a shifted texture that happens to match at one
    // point is less likely to pass.
    EXPECT_EQ(windowed.pixelColor(body + QPoint(1, 0)), textureAt(body + QPoint(1, 0)));
    EXPECT_EQ(windowed.pixelColor(corner).alpha(), 0) << "the corner is rounded off";

    // Without rounding the corner must show the texture's own pixel (0, 0). Turning rounding on
    // again below proves that the switch works in both directions on the same window.
    window.setRounded(false);
    const QImage fullScreen = renderWindow(window);
    EXPECT_EQ(fullScreen.pixelColor(corner), textureAt(corner));
    window.setRounded(true);
    EXPECT_EQ(renderWindow(window).pixelColor(corner).alpha(), 0);
}

TEST(TutorialPictures, EveryPageShowsItsPictureAndProgressStrip) {
    // The store is shared by the whole process and may hold names missed by earlier tests.
    // Clearing them makes the final check speak for this test alone.
    ImageStore::shared().clearMissedNames();
    struct NoDelegate : app::window::ITutorialDelegate {
        void closeTutorialViewController() override {}
    } delegate;
    app::window::TutorialViewController tutorial(&delegate);
    for (int page = app::window::TutorialViewController::kFirstPage; page <= app::window::TutorialViewController::kLastPage;
         ++page) {
        // The expected names come from the static page table, while the click at the end of the
        // loop takes the controller through the same pages, so that a name it fails to find shows
        // up in the final check.
        const auto& shown = app::window::TutorialViewController::page(page);
        EXPECT_TRUE(ImageStore::hasImage(QString::fromLatin1(shown.picture))) << shown.picture;
        EXPECT_TRUE(ImageStore::hasImage(QString::fromLatin1(shown.progressPicture))) << shown.progressPicture;
        tutorial.onRightArrowBtnClicked();
    }
    for (const QWidget* arrow : {tutorial.leftArrow(), tutorial.rightArrow()}) {
        // A static_cast is not checked at run time, so this depends on both arrows really being
        // CustomImageButton objects.
        const auto* face = static_cast<const CustomImageButton*>(arrow);
        for (const QString& image : {face->normalImage(), face->focusImage(), face->selectedImage(), face->disableImage()}) {
            EXPECT_TRUE(ImageStore::hasImage(image)) << image.toStdString();
        }
    }
    EXPECT_EQ(ImageStore::shared().missedNames(), QStringList()) << "paging through the tutorial missed no picture";
}

}  // namespace
}  // namespace window_test
