/*
 * Checks plain painted views by rendering them to images and comparing single pixels. One helper
 * builds a coloured parent to blend against, and another renders a view alone on transparency, so
 * the tests can tell a view's own paint from what lies beneath. Colour changes on the solid-colour
 * view are queued, so those tests run the event loop before they look at pixels.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "widgets/ImageStore.h"
#include "widgets/KestMainWindowContentView.h"
#include "widgets/KestOverlayView.h"
#include "widgets/KestView.h"

namespace app::widgets {
namespace {

// A plain parent filled with one colour, as the window behind a view.
std::unique_ptr<QWidget> backdrop(QColor colour, QSize size = QSize(60, 40)) {
    auto widget = std::make_unique<QWidget>();
    widget->resize(size);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

// DrawChildren without DrawWindowBackground keeps Qt from filling the palette background, so
// pixels the view does not paint keep alpha 0.
QImage renderClear(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void expectColourNear(const QColor& actual, int red, int green, int blue) {
    EXPECT_NEAR(actual.red(), red, 1);
    EXPECT_NEAR(actual.green(), green, 1);
    EXPECT_NEAR(actual.blue(), blue, 1);
}

TEST(WidgetsKestView, AppliesItsComponentsWhateverColourIsPassed) {
    auto window = backdrop(QColor(0, 0, 255));
    // The parent owns the view, so the raw pointer needs no delete and stays valid while `window`
    // lives.
    auto* view = new KestView(window.get());
    view->setGeometry(window->rect());
    view->setRed(255);
    view->setGreen(0);
    view->setBlue(0);
    view->setAlpha(0.5f);
    // Green is passed on purpose: the result must be the red set through the components.
    view->setBackgroundColor(QColor(0, 255, 0));
    QCoreApplication::processEvents();

    const QColor alone = renderClear(*view).pixelColor(30, 20);
    expectColourNear(alone, 255, 0, 0);
    // Alpha 0.5 of 255 is 127.5, so 127 to 129 is accepted.
    EXPECT_NEAR(alone.alpha(), 128, 1);
    // Half-transparent red over blue.
    expectColourNear(window->grab().toImage().pixelColor(30, 20), 128, 0, 127);
}

TEST(WidgetsKestView, ChangesColourOnlyWhenAskedAgain) {
    KestView view;
    view.resize(20, 20);
    view.setRed(255);
    view.setAlpha(1);
    view.setBackgroundColor(QColor());
    EXPECT_FALSE(view.appliedColor().isValid());  // applied later, on the GUI thread
    QCoreApplication::processEvents();
    // Setting a component queues no repaint in the new colour: even after the event loop runs, the
    // view stays red until setBackgroundColor is called again.
    view.setGreen(255);
    QCoreApplication::processEvents();
    expectColourNear(renderClear(view).pixelColor(10, 10), 255, 0, 0);
    view.setBackgroundColor(QColor());
    QCoreApplication::processEvents();
    expectColourNear(renderClear(view).pixelColor(10, 10), 255, 255, 0);
}

TEST(WidgetsKestView, ClampsComponentsOutOfRange) {
    // 300 is cut to 255, -5 and NaN become 0, and alpha 2 is cut to 1, which is 255 in the QColor.
    const QColor colour = kestViewColor(300, -5, std::numeric_limits<float>::quiet_NaN(), 2);
    EXPECT_EQ(colour, QColor(255, 0, 0, 255));
}

TEST(WidgetsContentView, FillsTheRoundedAreaWithTheTiledTexture) {
    const QImage texture = ImageStore::shared().pixmap("result_body_bg").toImage();
    ASSERT_FALSE(texture.isNull());
    ASSERT_NE(texture.pixelColor(0, 0), texture.pixelColor(1, 0));  // a texture, not a plain colour

    KestMainWindowContentView view;
    view.resize(100, 60);
    view.setCornerRadius(10);
    const QImage image = renderClear(view);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(99, 59).alpha(), 0);
    // With radius 10 the arc's centre is (10, 10); the centre of this pixel lies about 12 away,
    // clear of the antialiased edge.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    // These points avoid the four 10-pixel corner squares, so the texture shows at full coverage;
    // tiling starts at the view's top left.
    for (const QPoint point : {QPoint(50, 30), QPoint(51, 30), QPoint(17, 3), QPoint(3, 45), QPoint(98, 30)}) {
        SCOPED_TRACE(point.x() * 1000 + point.y());
        EXPECT_EQ(image.pixelColor(point), texture.pixelColor(point.x() % texture.width(), point.y() % texture.height()));
    }
}

TEST(WidgetsContentView, FillsTheCornersWithoutARadius) {
    const QImage texture = ImageStore::shared().pixmap("result_body_bg").toImage();
    KestMainWindowContentView view;
    view.resize(40, 40);
    const QImage image = renderClear(view);
    EXPECT_EQ(image.pixelColor(0, 0), texture.pixelColor(0, 0));
    EXPECT_EQ(image.pixelColor(39, 39), texture.pixelColor(39 % texture.width(), 39 % texture.height()));
}

TEST(WidgetsOverlay, DarkensWhatLiesBeneathByHalf) {
    for (const QColor beneath : {QColor(255, 255, 255), QColor(200, 100, 0)}) {
        auto window = backdrop(beneath);
        auto* overlay = new KestOverlayView(window.get());
        overlay->setGeometry(window->rect());
        const QColor seen = window->grab().toImage().pixelColor(30, 20);
        // White gives 128, 128, 127 and (200, 100, 0) gives 100, 50, 0, each within 1.
        expectColourNear(seen, (beneath.red() + 1) / 2, (beneath.green() + 1) / 2, beneath.blue() / 2);
    }
}

}  // namespace
}  // namespace app::widgets
