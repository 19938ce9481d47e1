/*
 * Simulates a USB bus whose devices are plugged and unplugged by call, each identified by its
 * location. A change updates the device list under the bus's lock, then calls the listeners
 * directly and appends to the queue of each started watch. Every watch drains its own queue on its
 * own thread, so its handler runs outside the bus's lock. Locks are taken in the order control,
 * bus, watch queue; new code must keep to it. The bus is itself an event source through one watch
 * of its own, and newSource() makes further independent ones.
 */
#include "lab/harness/LabUsbBus.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <stop_token>
#include <thread>
#include <utility>

namespace lab {

using platform::usb::UsbChange;
using platform::usb::UsbDevice;

// One watcher's delivery: the changes made since it started, handed to its
// handler on its own thread.
class LabUsbBus::Watch final : public platform::usb::UsbEventSource {
public:
    explicit Watch(LabUsbBus& bus) : m_bus(bus) {}
    ~Watch() override { stop(); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool start(Handler handler, bool reportPresentDevices) override;
    void stop() override;
    std::optional<std::vector<UsbDevice>> presentDevices() override { return m_bus.devices(); }

    // Called with the bus's lock held.
    void take(UsbChange change, const UsbDevice& device);

private:
    using Change = std::pair<UsbChange, UsbDevice>;

    void deliver(std::stop_token stop, Handler handler);

    LabUsbBus& m_bus;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Change> m_changes;
    std::mutex m_controlMutex;  // start and stop
    std::jthread m_thread;
};

bool LabUsbBus::Watch::start(Handler handler, bool reportPresentDevices) {
    std::lock_guard control(m_controlMutex);
    if (!handler) return false;
    if (m_thread.joinable()) {
        // Only a delivery that a stop from its own handler ended can be joined here.
        const bool ended = m_thread.get_stop_token().stop_requested();
        // A watch that is still running refuses a second start. A restart from inside its own
        // handler is refused too, because a thread cannot join itself.
        if (!ended || m_thread.get_id() == std::this_thread::get_id()) return false;
        m_thread.join();
    }
    {
        // Under the bus's lock: the present devices and the changes after them, with nothing between.
        std::lock_guard bus(m_bus.m_mutex);
        {
            std::lock_guard lock(m_mutex);
            m_changes.clear();
            if (reportPresentDevices) {
                for (const UsbDevice& device : m_bus.m_devices) m_changes.emplace_back(UsbChange::Arrived, device);
            }
        }
        m_bus.m_watches.push_back(this);
    }
    // The watch is already registered, so changes made before this thread runs wait in the queue.
    // With two devices present and reported, a later unplug is delivered third.
    m_thread = std::jthread([this, handler = std::move(handler)](std::stop_token stop) { deliver(stop, handler); });
    return true;
}

void LabUsbBus::Watch::stop() {
    std::lock_guard control(m_controlMutex);
    {
        // Released again before the join below, so a handler that is still running can call
        // presentDevices() and return.
        std::lock_guard bus(m_bus.m_mutex);
        std::erase(m_bus.m_watches, this);
    }
    {
        std::lock_guard lock(m_mutex);
        m_changes.clear();
    }
    if (!m_thread.joinable()) return;
    m_thread.request_stop();
    // Stopped from a handler: the thread ends when the handler returns.
    if (m_thread.get_id() == std::this_thread::get_id()) return;
    m_thread.join();
}

void LabUsbBus::Watch::take(UsbChange change, const UsbDevice& device) {
    std::lock_guard lock(m_mutex);
    m_changes.emplace_back(change, device);
    m_wake.notify_one();
}

void LabUsbBus::Watch::deliver(std::stop_token stop, Handler handler) {
    for (;;) {
        Change change;
        {
            std::unique_lock lock(m_mutex);
            // The wait also answers true when a stop is requested while changes are queued, hence
            // the second test: a stop drops what is pending instead of delivering it.
            if (!m_wake.wait(lock, stop, [this] { return !m_changes.empty(); }) || stop.stop_requested()) return;
            change = std::move(m_changes.front());
            m_changes.pop_front();
        }
        // Called with the queue's lock released, so plug() and unplug() can go on queuing while a
        // slow handler works.
        handler(change.first, change.second);
    }
}

LabUsbBus::LabUsbBus() : m_ownWatch(std::make_unique<Watch>(*this)) {}

// The own watch must go first, because its stop() still uses the bus's lock and watch list.
// Sources from newSource() hold a reference to the bus and must be destroyed before it.
LabUsbBus::~LabUsbBus() { m_ownWatch.reset(); }

bool LabUsbBus::start(Handler handler, bool reportPresentDevices) {
    return m_ownWatch->start(std::move(handler), reportPresentDevices);
}

void LabUsbBus::stop() { m_ownWatch->stop(); }

std::unique_ptr<platform::usb::UsbEventSource> LabUsbBus::newSource() { return std::make_unique<Watch>(*this); }

bool LabUsbBus::plug(UsbDevice device) {
    std::lock_guard lock(m_mutex);
    const bool taken = std::any_of(m_devices.begin(), m_devices.end(),
                                   [&](const UsbDevice& plugged) { return plugged.location == device.location; });
    if (device.location.empty() || taken) return false;
    m_devices.push_back(device);
    // Listeners run on the caller's thread with the bus's lock held, before any watch is told, and
    // the device is already in the list.
    for (const auto& listener : m_listeners) listener.second(UsbChange::Arrived, device);
    for (Watch* watch : m_watches) watch->take(UsbChange::Arrived, device);
    return true;
}

bool LabUsbBus::unplug(const std::string& location) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&](const UsbDevice& plugged) { return plugged.location == location; });
    if (location.empty() || found == m_devices.end()) return false;
    // Taken out before the erase, which invalidates the iterator; listeners and watches still need
    // the removed device's details.
    const UsbDevice removed = std::move(*found);
    m_devices.erase(found);
    for (const auto& listener : m_listeners) listener.second(UsbChange::Removed, removed);
    for (Watch* watch : m_watches) watch->take(UsbChange::Removed, removed);
    return true;
}

std::vector<UsbDevice> LabUsbBus::devices() const {
    std::lock_guard lock(m_mutex);
    return m_devices;
}

LabUsbBus::ListenerId LabUsbBus::addListener(Listener listener) {
    std::lock_guard lock(m_mutex);
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

// Waits for a plug or unplug under way on another thread to finish its notifications. An unknown
// id changes nothing.
void LabUsbBus::removeListener(ListenerId id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_listeners, [id](const auto& listener) { return listener.first == id; });
}

}  // namespace lab
