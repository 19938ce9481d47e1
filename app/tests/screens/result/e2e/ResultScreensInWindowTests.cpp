#include <chrono>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ScreenShots.h"
#include "platform/Clock.h"
#include "shell/window/KestMainWindow.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;
using ResultScreensE2E = screen_test::ProgramE2ETest;

// Every visible child of `screen` that shows a text or takes a click.
std::vector<QWidget*> visibleControls(QWidget& screen) {
    std::vector<QWidget*> controls;
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&screen) || child->width() <= 0 || child->height() <= 0) continue;
        if (qobject_cast<QAbstractButton*>(child) != nullptr || !child->property("text").toString().isEmpty()) {
            controls.push_back(child);
        }
    }
    return controls;
}

// The scroll area whose page holds `widget`; null when it sits on no scrolling page.
QAbstractScrollArea* scrollingPage(QWidget& widget, QWidget& screen) {
    for (QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &screen;
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) return area;
    }
    return nullptr;
}

// Fails for a control that lies partly outside the window or holds a key.
void expectReadableAndInside(QWidget& screen, const char* state) {
    SCOPED_TRACE(state);
    QWidget* window = screen.window();
    ASSERT_NE(window, nullptr);
    // The offscreen screen is smaller than the program asks for, which it says in a message over the screen.
    std::string why;
    ASSERT_TRUE(ProgramHarness::closeShownMessages(*window, &why)) << why;
    const QRect inside(QPoint(0, 0), window->size());
    static const QRegularExpression key(QStringLiteral("^T_[A-Z0-9_]+"));
    for (QWidget* control : visibleControls(screen)) {
        // A control on a scrolling page is reached by scrolling; its page must lie inside.
        QWidget* placed = control;
        if (QAbstractScrollArea* page = scrollingPage(*control, screen)) placed = page;
        const QRect rect(placed->mapTo(window, QPoint(0, 0)), placed->size());
        EXPECT_TRUE(inside.contains(rect)) << placed->objectName().toStdString() << " at (" << rect.x() << ", "
                                           << rect.y() << ", " << rect.width() << " x " << rect.height()
                                           << ") is not inside the window";
        const QString text = control->property("text").toString();
        EXPECT_FALSE(key.match(text).hasMatch())
            << control->objectName().toStdString() << " shows " << text.toStdString();
    }
    // No two texts over each other.
    std::vector<QWidget*> texts;
    for (QWidget* control : visibleControls(screen)) {
        if (qobject_cast<QAbstractButton*>(control) == nullptr) texts.push_back(control);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const QRect a(texts[i]->mapTo(window, QPoint(0, 0)), texts[i]->size());
            const QRect b(texts[j]->mapTo(window, QPoint(0, 0)), texts[j]->size());
            EXPECT_FALSE(a.intersects(b)) << texts[i]->objectName().toStdString() << " overlaps "
                                          << texts[j]->objectName().toStdString();
        }
    }
    EXPECT_TRUE(screen_test::saveScreenshot(window->grab().toImage(), "result-screens", state));
}

// A 1D LUT calibration and a basic validation on the default lab, seen in the
// program's window at its size: each result screen shows every control inside
// the window and no text key.
TEST_F(ResultScreensE2E, ResultScreensShowEveryControlInsideTheWindow) {
    ASSERT_NE(harness->lab(), nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    QWidget* calibration = ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController"));
    ASSERT_NE(calibration, nullptr);
    ASSERT_NE(calibration->window(), nullptr);
    EXPECT_EQ(calibration->window()->size(), app::window::KestMainWindow::kWindowSize);
    auto* preview = qobject_cast<QLabel*>(ProgramHarness::findNamed(QStringLiteral("m_previewImage")));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->pixmap().isNull()) << "the calibration result's preview shows no picture";
    expectReadableAndInside(*calibration, "calibration-result");

    ASSERT_TRUE(ProgramHarness::validateToResult(3min, &why)) << why;
    QWidget* validation = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor(
        [&validation] {
            validation = ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController"));
            QWidget* cell = ProgramHarness::findNamed(QStringLiteral("m_BrightnessCurrent"));
            return validation != nullptr && cell != nullptr && !cell->property("text").toString().isEmpty();
        },
        10s))
        << "the validation result screen was not laid out";
    expectReadableAndInside(*validation, "validation-result");
}

}  // namespace
