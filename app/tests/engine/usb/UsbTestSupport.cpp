/*
 * Gives the USB tests a scripted instrument host, recorders for notifications and clock waits, and
 * a Qt event pump. A test sets the fake's public fields, runs the code under test, then compares
 * copies of what was recorded. Recorded lists are guarded by a mutex, so calls may arrive on other
 * threads than the test's.
 */
#include "UsbTestSupport.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "metrova/MetrovaStatusCodes.h"

namespace usb_test {

void FakeHost::record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<std::string> FakeHost::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int FakeHost::unInitCalibrator() {
    record("UnInitCalibrator");
    return metrova::kManagerSuccess;
}

int FakeHost::setActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                  sCalibratorExtraInitValues extraValues) {
    // The numbers and the flag go through std::to_string, so type 18, mode 0, port "p1" and a true
    // flag read "SetActiveCalibrator(18,0,p1,1)". Tests that compare calls depend on this exact
    // text. Selecting leaves active and activePort alone; the test sets those itself.
    record("SetActiveCalibrator(" + std::to_string(type) + "," + std::to_string(mode) + "," + extraValues.strPortPath +
           "," + std::to_string(extraValues.bNoReadRecovery) + ")");
    return app::usb::kHostSelected;
}

int FakeHost::getDeviceNameInfo(std::string& name) {
    record("GetDeviceNameInfo");
    // Runs with m_mutex released, so the callback may use record() or calls(). It comes before the
    // name is copied, so a change it makes to instrumentName is what the caller gets.
    if (whileNaming) whileNaming();
    name = instrumentName;
    return metrova::kManagerSuccess;
}

eCalibratorType FakeHost::activeCalibrator() { return active; }

sCalibratorExtraInitValues FakeHost::activeCalibratorExtraInfo() {
    sCalibratorExtraInitValues extra;
    extra.strPortPath = activePort;
    return extra;
}

NotificationCounter::NotificationCounter(platform::NotificationCenter& center, const std::string& name)
    : m_center(center), m_id(center.addObserver(name, [this](const platform::Notification& notification) {
          std::lock_guard lock(m_mutex);
          m_received.push_back(notification);
          m_changed.notify_all();
      })) {}

// The observer's lambda uses this object's members, so it is removed here, before they are
// destroyed.
NotificationCounter::~NotificationCounter() { m_center.removeObserver(m_id); }

int NotificationCounter::count() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_received.size());
}

bool NotificationCounter::waitFor(int count) {
    std::unique_lock lock(m_mutex);
    // Counts from construction, not from the previous call: after waitFor(1), the next
    // notification needs waitFor(2). Extra arrivals also satisfy it, and a count already reached
    // returns at once.
    return m_changed.wait_for(lock, std::chrono::seconds(20),
                              [&] { return static_cast<int>(m_received.size()) >= count; });
}

std::vector<platform::Notification> NotificationCounter::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

// m_observer is declared last, so the mutex and list its callback uses are built before it and
// destroyed after it.
WaitRecorder::WaitRecorder()
    : m_observer([this](platform::Clock::Duration nominal) {
          std::lock_guard lock(m_mutex);
          m_waits.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(nominal));
      }) {}

std::vector<std::chrono::milliseconds> WaitRecorder::waits() const {
    std::lock_guard lock(m_mutex);
    return m_waits;
}

platform::usb::UsbDevice device(std::uint16_t vendorId, std::uint16_t productId, std::string name,
                                std::string location, std::string serial) {
    // The struct takes the serial before name and location, unlike this function's parameters. All
    // three are strings, so a swap would still compile.
    return {vendorId, productId, std::move(serial), std::move(name), std::move(location)};
}

}  // namespace usb_test

namespace {

// One application object for the process, made on the main thread.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QCoreApplication keeps references to argc and argv, so they must outlive it; static
        // storage ensures that.
        static int argc = 1;
        static char name[] = "app_usb_tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_application;
};

// The initializer registers the environment before main runs the tests. GoogleTest owns and
// deletes the object.
[[maybe_unused]] auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

namespace usb_test {

bool processEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested first, so one that already holds returns true without handling an
    // event.
    while (!done()) {
        if (timer.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

}  // namespace usb_test
