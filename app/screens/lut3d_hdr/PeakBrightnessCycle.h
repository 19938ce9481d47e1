#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "models/MonitorModelInformation.h"
#include "platform/qt/DelayTimer.h"
#include "screens/data/MainViewData.h"

namespace app::lut3d_hdr {

// How the peak-brightness cycle reaches the monitor, the preferences and the window.
struct PeakBrightnessPorts {
    // Main-thread delays on the platform clock.
    std::shared_ptr<platform::qt::DelayTimer> timer;
    // Runs a monitor task on the tab's one serial worker (request order), and
    // hands a result back to the main thread.
    std::function<void(std::function<void()>)> runOnWorker;
    std::function<void(std::function<void()>)> postToMain;
    // The facade's peak-brightness write and read for a picture mode.
    std::function<bool(std::int32_t pictureMode, std::uint16_t code)> writePeak;
    std::function<std::uint16_t(std::int32_t pictureMode)> readPeak;
    std::function<models::T_S_MONITOR_MODEL_INFORMATION()> modelInfo;
    std::function<bool()> extendedLevels;          // "SHOWHIDDENPEAKBRIGHTNESS"
    std::function<bool()> runInProgress;
    std::function<bool()> displayChangeInProgress;
    std::function<void(bool)> operationState;      // the facade's peak-operation flag
    std::function<void(bool)> busy;                // the main window's busy indicator
    std::function<void(bool)> tracking;            // the tab's and the main window's tracking
    std::function<void(int)> updateKneePoint;      // knee table 0, 1 or 2
    std::function<void()> refreshed;               // summary and triangle after a change
    std::function<void()> hidePreview;             // the target-curve preview
    // After every level read: the tab reads its target-brightness preference again.
    std::function<void()> levelRead;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("timer", timer);
        visit("runOnWorker", runOnWorker);
        visit("postToMain", postToMain);
        visit("writePeak", writePeak);
        visit("readPeak", readPeak);
        visit("modelInfo", modelInfo);
        visit("extendedLevels", extendedLevels);
        visit("runInProgress", runInProgress);
        visit("displayChangeInProgress", displayChangeInProgress);
        visit("operationState", operationState);
        visit("busy", busy);
        visit("tracking", tracking);
        visit("updateKneePoint", updateKneePoint);
        visit("refreshed", refreshed);
        visit("hidePreview", hidePreview);
        visit("levelRead", levelRead);
    }
};

// The code that brings a monitor's range in line with the extended-levels
// preference: 0x101 for a standard code (0 or 1) with the extended set on, 1
// for any other code with it off; nothing when the code fits.
std::optional<std::uint16_t> alignmentCode(std::uint16_t code, bool extendedSet);

// The HDR tab's peak-brightness choice: the level pop-up, the write of a chosen
// level, and the read-back that decides what the tab shows. Writes and reads go
// through one serial worker; the waits run on the platform clock: every read
// waits 2 s (never cancelled), the 3 s wait after an alignment write and the
// 11 s wait after a choice are timers of their own, each replaced by its next
// start. Main thread.
class PeakBrightnessCycle {
public:
    static constexpr std::chrono::seconds kReadDelay{2};
    static constexpr std::chrono::seconds kAlignDelay{3};
    static constexpr std::chrono::seconds kReadBackDelay{11};

    PeakBrightnessCycle(std::shared_ptr<MainViewData> target, PeakBrightnessPorts ports);
    ~PeakBrightnessCycle();
    PeakBrightnessCycle(const PeakBrightnessCycle&) = delete;
    PeakBrightnessCycle& operator=(const PeakBrightnessCycle&) = delete;

    // The normal and high rows of the set in use (the pop-up's rows).
    void buildMenu();
    // The user chose a title (a choice equal to the shown title does nothing).
    void onPeakBrightnessComboSelection(const QString& title);
    void handlePeakBrigntessSelection(const QString& title);
    // Reads the monitor's level after 2 s and aligns its range with the preference.
    void setPeakBrightnessComboBox();
    void handlePeackBrightnessTimout();
    // Stops the pending 3 s and 11 s timers (the tab disappears).
    void stopTimers();

    // Shown state.
    QStringList titles;
    QString title;
    int selectedItem = 0;  // 0 none, else 1-based row
    QString brightnessText;
    bool busyShown = false;

private:
    // A one-shot timer fires only while its generation is current; a start or a stop moves it on.
    void startTimer(std::uint64_t& generation, std::chrono::seconds delay, std::function<void()> due);
    void getPeakBrightnessAfterTimeOut();
    void updatePeakBrightnessUI(std::uint16_t code);
    void readThen(std::function<void(std::uint16_t)> apply);
    void write(std::uint16_t code);
    void applyReadBack(std::uint16_t code);
    void showBrightness();
    bool extendedSet() const;

    std::shared_ptr<MainViewData> m_target;
    PeakBrightnessPorts m_ports;
    std::uint64_t m_alignTimer = 0;     // the 3 s wait after an alignment write
    std::uint64_t m_readBackTimer = 0;  // the 11 s wait after a choice
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::lut3d_hdr
