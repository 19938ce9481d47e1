#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include "LabMeasurements.h"
#include "LabTestSupport.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "lab/instruments/VirtualInstrument.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/KestCustomButton.h"
#include "widgets/PaintedButton.h"

namespace run_frame_e2e {

// A colour as 0..255 device levels.
struct Patch {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Every colour a run screen's patch view holds when it paints, in order, with
// the screen it belongs to. Watches the whole application, so it sees the run
// screen from its first paint without a handle on it.
class PatchViewRecorder : public QObject {
public:
    struct Painted {
        Patch colour;
        std::string screen;  // the object name of the run screen holding the view
    };

    // `logSize` answers how many readings the instrument has taken so far.
    explicit PatchViewRecorder(std::function<std::size_t()> logSize) : m_logSize(std::move(logSize)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~PatchViewRecorder() override { QApplication::instance()->removeEventFilter(this); }
    PatchViewRecorder(const PatchViewRecorder&) = delete;
    PatchViewRecorder& operator=(const PatchViewRecorder&) = delete;

    const std::vector<Painted>& painted() const { return m_painted; }
    // The readings taken before the validation run screen first showed; all of them when it never did.
    std::optional<std::size_t> readingsBeforeValidation() const { return m_beforeValidation; }
    std::size_t paintedBy(const std::string& screen) const {
        std::size_t count = 0;
        for (const Painted& entry : m_painted) count += entry.screen == screen ? 1 : 0;
        return count;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_beforeValidation &&
            watched->objectName() == QStringLiteral("ValidationProcessViewController")) {
            m_beforeValidation = m_logSize();
        }
        if (event->type() != QEvent::Paint) return false;
        const auto* view = dynamic_cast<const app::widgets::CalibrationProcessView*>(watched);
        if (view == nullptr) return false;
        const QColor colour = view->m_cViewFillColor();
        const Patch patch{colour.red(), colour.green(), colour.blue()};
        std::string screen;
        for (const QWidget* up = view->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (up->objectName().endsWith(QStringLiteral("ViewController"))) {
                screen = up->objectName().toStdString();
                break;
            }
        }
        if (m_painted.empty() || !same(m_painted.back().colour, patch)) m_painted.push_back({patch, screen});
        return false;
    }

private:
    static bool same(const Patch& a, const Patch& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    std::function<std::size_t()> m_logSize;
    std::vector<Painted> m_painted;
    std::optional<std::size_t> m_beforeValidation;
};

// The engine started, the main window shown with the lab's instrument chosen,
// and the lab's usual target current; false with the reason in `why` otherwise.
inline bool readyForARun(std::string* why) {
    using screen_test::ProgramHarness;
    if (!ProgramHarness::waitForEngine(std::chrono::minutes(1), why)) return false;
    if (!ProgramHarness::prepareWindowAndInstrument(why)) return false;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    return true;
}

// The view of the calibration run screen the main window holds; null when none is open.
inline QWidget* calibrationRunView() {
    app::run::CalibrationProcessViewController* screen = screen_test::ProgramHarness::calibrationRunScreen();
    return screen != nullptr ? screen->view() : nullptr;
}

// The button `name` of the run screen whose view `screenView` gives, when the
// pointer can press it now; null otherwise.
inline app::widgets::PaintedButton* pressable(const char* name,
                                              const std::function<QWidget*()>& screenView = calibrationRunView) {
    QWidget* view = screenView();
    if (view == nullptr) return nullptr;
    auto* button = view->findChild<app::widgets::PaintedButton*>(QLatin1String(name));
    const bool ready = button != nullptr && button->isVisible() && button->isEnabled() && button->hoverTracking() &&
                       button->height() > 0;
    if (!ready) return nullptr;
    if (auto* custom = qobject_cast<app::widgets::KestCustomButton*>(button); custom != nullptr && !custom->mbIsEnabled()) {
        return nullptr;
    }
    return button;
}

// Presses that run screen's Next as the pointer does until `done` (bounded).
inline bool pressNextUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                           const std::function<QWidget*()>& screenView = calibrationRunView) {
    using screen_test::ProgramHarness;
    return ProgramHarness::waitFor(
        [&done, &screenView] {
            if (done()) return true;
            if (app::widgets::PaintedButton* next = pressable("m_objBtnNext", screenView)) {
                ProgramHarness::clickAsPointer(*next);
            }
            ProgramHarness::waitFor([] { return false; }, std::chrono::milliseconds(50));
            return done();
        },
        limit);
}

// Whether the engine's run thread `handle` has ended within `limit`: its join
// answers (0 when it is joined now, ESRCH when it had been joined already). A
// thread still running keeps the join waiting, so it waits on a thread of its own.
inline std::optional<int> joinRunThreadWithin(EngineThreadHandle handle, std::chrono::milliseconds limit) {
    auto joined = std::make_shared<std::promise<int>>();
    std::future<int> answer = joined->get_future();
    std::thread([joined, handle] { joined->set_value(JoinEngineRunThread(handle)); }).detach();
    if (answer.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

inline bool samePatch(const Patch& a, const Patch& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::string describe(const Patch& patch) {
    return "(" + std::to_string(patch.red) + ", " + std::to_string(patch.green) + ", " + std::to_string(patch.blue) + ")";
}

// The host patches the instrument measured (entries `from` to `to`), with
// repeats in a row dropped; readings of the monitor's own patterns or off the
// screen are left out.
inline std::vector<Patch> measuredHostPatches(const std::vector<lab::MeasuredScreen>& log, std::size_t from,
                                              std::size_t to) {
    std::vector<Patch> measured;
    for (std::size_t i = from; i < std::min(to, log.size()); ++i) {
        if (log[i].internalPattern || log[i].offScreen) continue;
        const Patch patch{log[i].red, log[i].green, log[i].blue};
        if (measured.empty() || !samePatch(measured.back(), patch)) measured.push_back(patch);
    }
    return measured;
}

// Empty when every measured patch was held by a patch view when the view
// painted, in the order they were measured; otherwise the first that was not.
inline std::string firstUnpaintedMeasurement(const std::vector<Patch>& measured,
                                             const std::vector<PatchViewRecorder::Painted>& painted) {
    std::size_t at = 0;
    for (const Patch& patch : measured) {
        while (at < painted.size() && !samePatch(painted[at].colour, patch)) ++at;
        if (at == painted.size()) return describe(patch);
    }
    return {};
}

// The exponent of the grey ramp measured after a run: least squares of
// log((Y - Yblack) / (Ywhite - Yblack)) on log(code / 255), steps 2 to 20.
inline double fittedGamma(const screen_test::AfterRunMeasurements& measured) {
    double sxy = 0.0;
    double sxx = 0.0;
    for (int i = 2; i < screen_test::kGreySteps; ++i) {
        const double level = std::round(255.0 * i / (screen_test::kGreySteps - 1)) / 255.0;
        const double ratio = (measured.greys[static_cast<std::size_t>(i)].Y - measured.greys[0].Y) /
                             (measured.white.Y - measured.greys[0].Y);
        sxy += std::log(level) * std::log(ratio);
        sxx += std::log(level) * std::log(level);
    }
    return sxy / sxx;
}

inline double correlatedColourTemperature(const screen_test::Reading& white) {
    return lab::testing::mccamyCct({white.X, white.Y, white.Z});
}

}  // namespace run_frame_e2e
