/*
 * Runs a real OrbelEngine against the lab's virtual monitor, with fakes around it that record what
 * it asks for. FacadeLab supplies the engine's environment of callbacks and turns its asynchronous
 * start and stop into calls that wait. Work for the main thread collects in FakeMainQueue until a
 * test runs it, and dialogs and other requests to the user interface end up in FakeHub.
 * WaitTimeline and writesTo both use the monitor's write log, so a test can check the pauses
 * between register writes although the waits take no real time.
 */
#pragma once

#include <unistd.h>

#include <QRect>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "displays/CatalogueRecordSource.h"
#include "displays/LabDisplaySource.h"
#include "displays/MonitorManagement.h"
#include "displays/ScreenList.h"
#include "facade/OrbelEngine.h"
#include "records/ProfileManagementHandler.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabInstaller.h"
#include "lab/monitor/VirtualMonitor.h"
#include "manager/DIRIAppManager.h"
#include "models/ProfileManager.h"
#include "productdata/ProductData.h"
#include "platform/Clock.h"
#include "platform/kits/KitInstrument.h"
#include "shell/PreferenceManager.h"

namespace app::facade::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The lab monitor's EDID name and the model its monitor id (10) names in the fake catalogue.
inline constexpr const char* kLabEdidName = "Lumivane Lab";
inline constexpr const char* kLabModel = "QX27B";
inline constexpr std::uint8_t kCalibrationControl = 0xE4;
inline constexpr std::uint8_t kProgressBar = 0xE3;
// The SDK's codes as the lab scripts them.
inline constexpr int kSdkRefused = 35;
inline constexpr int kSdkCommunicationError = 1;
inline constexpr int kSdkPortAccessDenied = 1048592;
// Refusals that use up one pass of connection tries, so 3 x 11 = 33 scripted refusals fail exactly
// three passes.
inline constexpr int kConnectionTriesPerPass = 11;

// Polls until done() holds, running step() between polls; false after a minute.
template <class Done, class Step>
bool pollUntil(Done done, Step step) {
    // Measured in real time on the steady clock, since waits on the platform clock are scaled to
    // nothing in these tests.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        step();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Main-thread tasks, run when the test says so.
class FakeMainQueue {
public:
    void post(std::function<void()> task) {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // Kept apart from the ordinary tasks, together with the delay asked for. No timer runs them;
    // they wait for runDelayed().
    void postAfter(platform::Clock::Duration delay, std::function<void()> task) {
        std::lock_guard lock(m_mutex);
        m_delays.push_back(delay);
        m_delayed.push_back(std::move(task));
    }
    // Runs what is queued now (and what those tasks queue).
    void runPending() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(m_mutex);
                if (m_tasks.empty()) return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            // Runs outside the lock, because a task may post another one and would otherwise block
            // on the mutex its own thread holds. The loop ends only when the queue is empty, so a
            // task that keeps posting itself would never let it return.
            task();
        }
    }
    std::vector<platform::Clock::Duration> delays() const {
        std::lock_guard lock(m_mutex);
        return m_delays;
    }
    void runDelayed() {
        std::vector<std::function<void()>> delayed;
        {
            std::lock_guard lock(m_mutex);
            // The list is swapped out first, so a task delayed by one of these waits for the next
            // call. The recorded delays go with it; read delays() before calling this.
            delayed.swap(m_delayed);
            m_delays.clear();
        }
        for (auto& task : delayed) task();
    }
    // Drops the tasks without running them, for use when the engine they may refer to is gone.
    void clear() {
        std::lock_guard lock(m_mutex);
        m_tasks.clear();
        m_delayed.clear();
        m_delays.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    std::vector<platform::Clock::Duration> m_delays;
    std::vector<std::function<void()>> m_delayed;
};

// Keeps the engine's requests to the user interface. Calls can come from the engine's threads
// while the test reads, so the counters are atomic and the dialog data is guarded by the mutex.
class FakeHub final : public IFacadeHub {
public:
    void showBusyAnimation() override { ++busyAnimations; }
    void movePellAppToMainScreen() override { ++movesToMainScreen; }
    void handleDisplayChange() override { ++displayChanges; }
    void restoreMultiEdidResultPage() override { ++resultPageRestores; }
    void showErrorDialog(const std::string& message, std::function<void()> onClose) override {
        std::lock_guard lock(mutex);
        errorMessages.push_back(message);
        // Kept and not called, so the dialog counts as open until a test closes it. Copy the
        // function under the lock but call it after release: if closing led to a new dialog, this
        // method would need the same mutex.
        closeLastDialog = std::move(onClose);
    }
    void monitorUSBCablePluggedIn() override { ++cablePluggedIn; }
    void monitorUSBCablePluggedOut() override { ++cablePluggedOut; }
    std::size_t errorCount() const {
        std::lock_guard lock(mutex);
        return errorMessages.size();
    }

    std::atomic<int> busyAnimations{0};
    std::atomic<int> movesToMainScreen{0};
    std::atomic<int> displayChanges{0};
    std::atomic<int> resultPageRestores{0};
    std::atomic<int> cablePluggedIn{0};
    std::atomic<int> cablePluggedOut{0};
    mutable std::mutex mutex;
    std::vector<std::string> errorMessages;
    std::function<void()> closeLastDialog;
};

// A fixed desktop of one 1920 x 1080 screen, so the lab's display source needs no window system.
class OneScreen final : public displays::IScreenList {
public:
    std::optional<std::vector<displays::ScreenSnapshot>> screens() const override {
        return std::vector<displays::ScreenSnapshot>{{"LAB-1", QRect(0, 0, 1920, 1080)}};
    }
};

// Every wait on the platform clock, with the number of register writes the lab
// monitor had taken when it began: the writes' places in nominal time.
class WaitTimeline {
public:
    explicit WaitTimeline(lab::VirtualMonitor& monitor)
        : m_monitor(monitor), m_observer([this](platform::Clock::Duration nominal) {
              const std::size_t writes = m_monitor.writeLog().size();
              std::lock_guard lock(m_mutex);
              m_waits.push_back({nominal, writes});
          }) {}

    // Nominal time before register write `index` (0-based) went out.
    platform::Clock::Duration timeOfWrite(std::size_t index) const {
        std::lock_guard lock(m_mutex);
        platform::Clock::Duration total{};
        // A wait counts if it began before write `index` was taken, that is with at most `index`
        // writes in the log. With a 500 ms wait begun after one write and a 200 ms wait after two,
        // write 1 lies at 500 ms and write 2 at 700 ms.
        for (const auto& wait : m_waits)
            if (wait.writesBefore <= index) total += wait.nominal;
        return total;
    }
    int count(platform::Clock::Duration nominal) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        // Compares the exact nominal length, so count(5s) leaves out a 7 s wait.
        for (const auto& wait : m_waits) n += wait.nominal == nominal ? 1 : 0;
        return n;
    }

private:
    struct Wait {
        platform::Clock::Duration nominal;
        std::size_t writesBefore;
    };
    lab::VirtualMonitor& m_monitor;
    mutable std::mutex m_mutex;
    std::vector<Wait> m_waits;
    // Declared last, because its callback uses the members above: they must exist before it and
    // outlive it.
    platform::ScopedWaitObserver m_observer;
};

// Register writes of one opcode, with their places in the whole write log.
struct IndexedWrite {
    std::size_t index;
    std::uint16_t value;
};
// Writes that were not answered Ok are left out but still take up a place, so the indexes can have
// gaps. They count the whole log, as WaitTimeline::timeOfWrite expects. For a log of 0xE4, 0xE3,
// 0xE4, all accepted, the writes to 0xE4 have the indexes 0 and 2.
inline std::vector<IndexedWrite> writesTo(const lab::VirtualMonitor& monitor, std::uint8_t opcode) {
    std::vector<IndexedWrite> found;
    const auto log = monitor.writeLog();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].opcode == opcode && log[i].answer == lab::MonitorAnswer::Ok) found.push_back({i, log[i].value});
    return found;
}

struct FacadeOptions {
    // Goes into the catalogue record of the lab model, from which the engine learns whether the
    // monitor draws its patches itself.
    bool internalPattern = false;
    // The answer of the fake launch of a new program instance.
    bool launchSucceeds = true;
};

// The facade on the virtual lab, with fakes for the user interface, the profile
// handler, the run threads and the program's launch and end. Time does not pass.
class FacadeLab {
public:
    // Members are initialised in the order of their declaration, not of this list, so the folder's
    // name is ready before preferences uses it. The comma expression there creates the folder
    // first and then passes on the path of the file in it.
    explicit FacadeLab(FacadeOptions options = {})
        : m_options(options),
          m_lab(*lab::loadLabDescription(lab::labDataFolder() / "default.json").description),
          m_kit(lab::kitInstrumentFor(m_lab.instrument())),
          m_folder(fs::temp_directory_path() / ("lumivane-facade-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(s_count++))),
          preferences((fs::create_directories(m_folder), m_folder / "GlobalPreferences.plist")),
          hub(std::make_shared<FakeHub>()) {
        platform::Clock::setTimeScale(0.0);  // whatever the lab description asks for
        ::setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);  // the profile handler's folders
        lab::installVirtualMonitor(m_lab.sharedMonitor());
        models::T_S_MONITOR_MODEL_INFORMATION record;
        record.bIsScalerInternalPatternSupported = options.internalPattern;
        m_catalogue.AddMonitorProfileInfo(kLabModel, record);
        const auto edid = m_lab.monitor().edid();
        m_edid.assign(edid.begin(), edid.end());
        m_source = std::make_unique<displays::LabDisplaySource>(m_screens, m_edid);
        // Comes last, because the callbacks capture this lab and use the monitor, catalogue and
        // display source prepared above.
        engine = std::make_unique<OrbelEngine>(environment());
    }
    ~FacadeLab() {
        // The order matters: the engine goes while everything its callbacks use still exists, then
        // the tasks it left are dropped unrun, and only then is the virtual monitor taken away.
        engine.reset();
        main.clear();
        lab::installVirtualMonitor(nullptr);
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program from within a destructor.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Builds a new set of callbacks on each call, so a test can replace one and make its own
    // engine. The callbacks point back to this lab, which must therefore outlive that engine.
    FacadeEnvironment environment() {
        FacadeEnvironment env;
        env.makeApplicationManager = [] {
            const auto productData = lumivane::productdata::ProductData::loadDefault();
            auto remap = lumivane::manager::MonitorIdRemap::fromProductData(*productData.data);
            return std::make_unique<lumivane::manager::DIRIAppManager>(std::move(*remap.remap));
        };
        env.makeMonitorManagement = [this] {
            displays::MonitorManagement::Tables tables;
            tables.supportedNames.names = {kLabEdidName};
            // The lab monitor reports the id 10, which this table turns into kLabModel; the
            // catalogue record is filed under the same name.
            tables.modelNames.modelIdNames = {{10, kLabModel}};
            auto monitors = std::make_unique<displays::MonitorManagement>(*m_source, tables);
            // The record source is made from the manager itself, so it can be set only once that
            // object exists.
            monitors->setCurrentModelRecordSource(displays::catalogueRecordSource(m_catalogue, *monitors));
            return monitors;
        };
        env.hub = hub;
        env.preferences = &preferences;
        env.postToMain = [this](std::function<void()> task) { main.post(std::move(task)); };
        env.postToMainAfter = [this](platform::Clock::Duration delay, std::function<void()> task) {
            main.postAfter(delay, std::move(task));
        };
        env.setSharedSuiteFlag = [this](const std::string& key, bool value) {
            std::lock_guard lock(m_mutex);
            suiteWrites.emplace_back(key, value);
            return true;
        };
        env.postDistributed = [this](const platform::Notification& notification) {
            std::lock_guard lock(m_mutex);
            distributed.push_back(notification.name);
        };
        env.launchNewInstance = [this] {
            ++launches;
            // Read at the moment of the launch: true if the program's end had been requested
            // before it.
            terminatedBeforeLaunch = terminations.load() > 0;
            return m_options.launchSucceeds;
        };
        env.terminateApplication = [this] { ++terminations; };
        env.exitProcess = [this](int status) { exitStatus = status; };
        env.joinRunThread = [this](EngineThreadHandle handle) {
            std::lock_guard lock(m_mutex);
            // Nothing is joined here; the handle is only noted and the join reported as 0, so
            // tests can use made-up handle numbers.
            joined.push_back(handle);
            return 0;
        };
        env.pendingDisplayChanges = [this] { return pendingDisplayChanges.load(); };
        // The same 8 bits and 1920 x 1080 for whatever display id is asked, so a readResX() of 0
        // means that the properties were not read.
        env.displayProperties = [](std::uint32_t) { return DisplayProperties{8, 1920, 1080}; };
        // Named semaphores are visible to other processes, so the process id keeps test programs
        // that run side by side apart.
        env.initSemaphoreName = "/lumivaneFacadeInit" + std::to_string(::getpid());
        env.uninitSemaphoreName = "/lumivaneFacadeUninit" + std::to_string(::getpid());
        env.communicationErrorText = "T_COMMUNICATION_EROR_REINIT";
        env.onDisplayChangeEvent = [this](int eventType) {
            std::lock_guard lock(m_mutex);
            displayChangeEvents.push_back(eventType);
        };
        return env;
    }

    // Starts the engine and waits until the start has finished.
    bool start() {
        // Shared with the callback, so the promise still exists if the wait gives up after 60 s
        // and the callback runs later.
        auto done = std::make_shared<std::promise<void>>();
        engine->startOrbelEngine([done] { done->set_value(); });
        return done->get_future().wait_for(60s) == std::future_status::ready;
    }
    // Also useful as a barrier: the stop is queued behind engine work asked for earlier, so that
    // work has run when this returns true.
    bool stop() {
        auto done = std::make_shared<std::promise<void>>();
        engine->stopOrbelEngine([done] { done->set_value(); });
        return done->get_future().wait_for(60s) == std::future_status::ready;
    }

    lab::VirtualMonitor& monitor() { return m_lab.monitor(); }
    // Belongs to the present engine, so do not keep the reference after replacing or resetting
    // `engine`.
    lumivane::manager::DIRIAppManager& manager() { return *engine->m_ptrObjMCCAppManager(); }

private:
    // Counts the labs made in this process; together with the process id it gives each lab a
    // folder of its own.
    static inline int s_count = 0;
    FacadeOptions m_options;
    // Declared before m_lab, so waits already take no time while the lab application is being
    // built.
    platform::ScopedTimeScale m_timeScale{0.0};
    lab::LabApplication m_lab;
    platform::kits::ScopedKitInstrument m_kit;
    fs::path m_folder;
    OneScreen m_screens;
    std::vector<std::uint8_t> m_edid;
    std::unique_ptr<displays::LabDisplaySource> m_source;
    models::ProfileManager m_catalogue;
    // Guards the four lists below that the callbacks fill, since these can run on the engine's
    // threads. The tests read the lists without it, after a finished start or stop or after their
    // own direct call.
    std::mutex m_mutex;

public:
    shell::PreferenceManager preferences;
    FakeMainQueue main;
    std::shared_ptr<FakeHub> hub;
    std::vector<std::pair<std::string, bool>> suiteWrites;
    std::vector<std::string> distributed;
    std::vector<EngineThreadHandle> joined;
    std::vector<int> displayChangeEvents;  // the display-change restarts asked for
    std::atomic<int> launches{0};
    std::atomic<bool> terminatedBeforeLaunch{false};
    std::atomic<int> terminations{0};
    // Stays -1 until exitProcess is called, so a test can tell no exit from an exit with status 0.
    std::atomic<int> exitStatus{-1};
    // What the engine is told when it asks how many display changes are waiting; set it before the
    // start it should affect.
    std::atomic<int> pendingDisplayChanges{0};
    std::unique_ptr<OrbelEngine> engine;
};

}  // namespace app::facade::testing
