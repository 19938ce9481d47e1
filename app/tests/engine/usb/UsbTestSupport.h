#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/usb/UsbEventSource.h"
#include "usb/InstrumentHost.h"

namespace usb_test {

// The engine facade and application manager as the instrument list sees them.
// Records every selection call with the waits made before it.
class FakeHost final : public app::usb::IInstrumentHost {
public:
    bool isAppInitInProgress() const override { return appInitInProgress; }
    bool isCalibrationInProgress() const override { return calibrationInProgress; }
    int engineStartState() const override { return startState; }
    bool hasApplicationManager() const override { return true; }
    int unInitCalibrator() override;
    int setActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                            sCalibratorExtraInitValues extraValues) override;
    int getDeviceNameInfo(std::string& name) override;
    eCalibratorType activeCalibrator() override;
    sCalibratorExtraInitValues activeCalibratorExtraInfo() override;
    void unplugDevice() override { record("UnplugDevice"); }

    std::vector<std::string> calls() const;
    void record(std::string call);

    bool appInitInProgress = false;
    bool calibrationInProgress = false;
    int startState = 1;
    std::string instrumentName = "CR-250";
    eCalibratorType active = e_CALIBRATOR_NONE;
    std::string activePort;
    std::function<void()> whileNaming;  // runs inside the name query

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// Counts one notification and lets a test wait for a number of them (the
// limit only keeps a broken test from hanging).
class NotificationCounter {
public:
    NotificationCounter(platform::NotificationCenter& center, const std::string& name);
    ~NotificationCounter();
    int count() const;
    bool waitFor(int count);
    std::vector<platform::Notification> received() const;

private:
    platform::NotificationCenter& m_center;
    platform::NotificationCenter::ObserverId m_id;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<platform::Notification> m_received;
};

// Records the nominal length of every wait on the platform clock, which does not wait at all.
class WaitRecorder {
public:
    WaitRecorder();
    std::vector<std::chrono::milliseconds> waits() const;

private:
    platform::ScopedTimeScale m_noWaiting{0.0};
    mutable std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_waits;
    platform::ScopedWaitObserver m_observer;
};

// Handles the main thread's events until `done` holds (the limit only keeps a broken test from hanging).
bool processEventsUntil(const std::function<bool()>& done);

platform::usb::UsbDevice device(std::uint16_t vendorId, std::uint16_t productId, std::string name,
                                std::string location, std::string serial = {});

}  // namespace usb_test
