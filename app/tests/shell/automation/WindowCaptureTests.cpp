/*
 * Renders a widget to a PNG through the capture function and checks both the accepted and the
 * refused calls. The widget is never shown, so the capture has to paint it itself. The tests judge
 * the outcome by the return value and by what exists under the test's home folder.
 */
#include "shell/automation/WindowCapture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "HelperTestSupport.h"

namespace {

// A window of two halves: red on the left, blue on the right.
class TwoColourWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), Qt::red);
        // The right half takes the remaining width, so an odd width leaves no gap: 201 gives 100
        // red columns and 101 blue.
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

class WindowCaptureTest : public helpers_test::HomeFolderTest {};

TEST_F(WindowCaptureTest, TheWindowIsSavedAsPngInTheDocumentsFolder) {
    TwoColourWindow window;
    window.resize(200, 100);
    ASSERT_TRUE(app::automation::capturePellWindowForAutoTestResultWithName(&window, "CalibrationResult_3"));
    const QImage saved(QString::fromStdString((home() / "Documents" / "CalibrationResult_3.png").string()));
    ASSERT_FALSE(saved.isNull());
    // The image is measured in device pixels, so a ratio of 2 gives 400 by 200.
    EXPECT_EQ(saved.size(), QSize(200, 100) * window.devicePixelRatio());
    EXPECT_EQ(saved.pixelColor(10, 50), QColor(Qt::red));
    EXPECT_EQ(saved.pixelColor(saved.width() - 10, 50), QColor(Qt::blue));
}

TEST_F(WindowCaptureTest, NoWindowOrANameThatLeavesTheFolderWritesNothing) {
    TwoColourWindow window;
    window.resize(20, 20);
    EXPECT_FALSE(app::automation::capturePellWindowForAutoTestResultWithName(nullptr, "ValidationResult_1", home()));
    for (const char* name : {"../outside", "", "a/b", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(app::automation::capturePellWindowForAutoTestResultWithName(&window, name, home() / "captures"));
    }
    // "../outside" joined to the captures folder would land here, one level above it.
    EXPECT_FALSE(std::filesystem::exists(home() / "outside.png"));
    EXPECT_FALSE(std::filesystem::exists(home() / "captures"));
}

}  // namespace
