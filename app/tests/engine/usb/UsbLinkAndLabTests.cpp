/*
 * Tests the lab's USB bus with the program's watchers and instrument list running on it, and also
 * the monitor link flag and the ids that mark a monitor's control device. A device enters through
 * plug, is delivered as a change on a thread of the bus, becomes a notification in a watcher and
 * ends as an entry in the list. Delivery is asynchronous, so the tests wait on counters or
 * recorders before they compare. What is announced on the main thread also needs events to be
 * processed. The bus and a source made from it are started and stopped separately.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <QJsonArray>
#include <QJsonObject>

#include "UsbTestSupport.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabInstaller.h"
#include "lab/harness/LabProtocolInstruments.h"
#include "lab/harness/LabUsbBus.h"
#include "lab/simulators/CR100Simulator.h"
#include "metrova/KestUsbIds.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/KitInstrument.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "productdata/ProductData.h"
#include "usb/InstrumentList.h"
#include "usb/InstrumentWatcher.h"
#include "usb/LabInstrumentDevices.h"
#include "usb/MonitorControlIds.h"
#include "usb/MonitorUsbLink.h"
#include "usb/MonitorUsbWatcher.h"

namespace {

using namespace app::usb;
using namespace std::chrono_literals;

// The flag follows each update at once, and its observers hear of it on the
// updating thread; the link itself waits for nothing (the facade's unplug
// handling waits, MonitorUsbCableTests).
TEST(MonitorUsbLink, TheFlagFollowsEachUpdateAndItsObserversHearOfIt) {
    usb_test::WaitRecorder waits;
    MonitorUsbLink link;
    // The callback fills these without a lock, which is right only because it runs on the updating
    // thread; the comparison of thread ids below holds the link to that.
    std::vector<bool> observed;
    std::vector<std::thread::id> threads;
    link.observe([&](bool isPluggedIn) {
        observed.push_back(isPluggedIn);
        threads.push_back(std::this_thread::get_id());
    });
    EXPECT_FALSE(link.isPluggedIn());
    link.update(true);
    EXPECT_TRUE(link.isPluggedIn());
    link.update(false);
    EXPECT_FALSE(link.isPluggedIn());
    // Two entries for two updates: the starting state, unplugged, is not reported to a new
    // observer.
    EXPECT_EQ(observed, (std::vector<bool>{true, false}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    EXPECT_TRUE(waits.waits().empty());
}

TEST(MonitorControlIds, ComeFromTheShippedProductData) {
    const auto loaded = lumivane::productdata::ProductData::loadDefault();
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const auto ids = MonitorControlIds::fromSection(loaded.data->section(u"monitorUsbControl"));
    // The streamed text is evaluated only when the assertion fails, which is when the variant
    // holds the reason. On success std::get<std::string> would throw.
    ASSERT_TRUE(std::holds_alternative<MonitorControlIds>(ids)) << std::get<std::string>(ids);
    const auto& control = std::get<MonitorControlIds>(ids);
    const auto shipped = MonitorControlIds::fromShippedProductData();
    ASSERT_TRUE(std::holds_alternative<MonitorControlIds>(shipped)) << std::get<std::string>(shipped);
    // The shortcut that loads the shipped data by itself must agree with the section read by hand.
    EXPECT_EQ(std::get<MonitorControlIds>(shipped).productIds(), control.productIds());
    EXPECT_EQ(control.vendorId(), metrova::kKestUsbVendorId);
    EXPECT_TRUE(control.isSupportedMonitorControlDevice(0x9D01, metrova::kKestUsbVendorId));
    // This pair belongs to another vendor than vendorId() returns, so the check cannot be a
    // comparison with that one vendor alone. It is the same pair that the instrument watcher
    // follows without announcing it.
    EXPECT_TRUE(control.isSupportedMonitorControlDevice(0x3410, 0x0451));
    EXPECT_FALSE(control.isSupportedMonitorControlDevice(0x9D01, 0x0765));
    // The maker's calibrator shares the vendor id with the monitors and must still not be taken
    // for a control device.
    EXPECT_FALSE(control.isSupportedMonitorControlDevice(metrova::kKestCalibratorUsbProductId, metrova::kKestUsbVendorId));
}

TEST(MonitorControlIds, ABadSectionIsRefusedWithItsReason) {
    // 40193 is 0x9D01 written as a number instead of a text, 0x1FFFF does not fit into the 16 bits
    // of a USB id, and 9D02 lacks the 0x prefix. One bad id refuses the whole section, even beside
    // a well-formed one.
    const QJsonObject cases[] = {
        {},
        {{"productIds", QJsonArray{"0x9D01"}}},
        {{"productIds", QJsonArray{"0x9D01", 40193}}},
        {{"productIds", QJsonArray{"0x9D01", "0x1FFFF"}}},
        {{"productIds", QJsonArray{"0x9D01", "9D02"}}},
    };
    for (const QJsonObject& section : cases) {
        const auto ids = MonitorControlIds::fromSection(section);
        ASSERT_TRUE(std::holds_alternative<std::string>(ids));
        // The reason names the section, so that whoever edits the product data can find the place.
        EXPECT_NE(std::get<std::string>(ids).find("monitorUsbControl"), std::string::npos);
    }
}

// The program's lab: the default description, its instrument behind the kits
// and its protocol instruments served by their simulators.
struct ServedLab {
    // Without a text the lab's default description is loaded. A given text must parse, as the
    // result is dereferenced at once.
    explicit ServedLab(const std::string& json = {})
        : application(json.empty() ? *lab::loadLabDescription(lab::labDataFolder() / "default.json").description
                                   : *lab::parseLabDescription(json).description),
          kit(lab::kitInstrumentFor(application.instrument())),
          instruments(labInstruments(application.description())),
          served(application, instruments.protocol) {}

    // The order of these members is the order of construction and matters. The kit instrument
    // comes from the application and must be in force before labInstruments is called, which
    // counts it among the devices; the simulators then serve the protocol part of that result.
    // Destruction runs the other way, so the simulators end first.
    lab::LabApplication application;
    platform::kits::ScopedKitInstrument kit;
    LabInstruments instruments;
    lab::LabProtocolInstruments served;
};

// Translates by ids alone, so a CR-series device appears under the table's name, CR-100, whatever
// it would answer itself.
std::vector<std::string> namesOf(const std::vector<platform::usb::UsbDevice>& devices) {
    std::vector<std::string> names;
    for (const platform::usb::UsbDevice& device : devices) {
        names.emplace_back(readCalibratorNameForType(readCalibratorTypeForIds(device.productId, device.vendorId)));
    }
    return names;
}

// The bus lists every instrument the lab serves and nothing else, each once;
// watched, each arrives, the serial ones with the port their simulator is on,
// found by the device's serial number.
TEST(LabUsbBus, TheLabsInstrumentsArePluggedAtTheStart) {
    usb_test::WaitRecorder waits;
    {
        // Lives only in this block, so that it is gone before the lab below puts its own kit
        // instrument in place.
        platform::kits::ScopedKitInstrument none(nullptr);
        const auto description = lab::loadLabDescription(lab::labDataFolder() / "default.json");
        ASSERT_TRUE(description);
        EXPECT_EQ(labInstruments(*description.description).devices.size(), 4u) << "without a kit instrument, the protocol ones";
    }
    ServedLab lab;
    std::vector<std::string> names = namesOf(lab.instruments.devices);
    std::vector<std::string> served(lab::kLabServedInstruments.begin(), lab::kLabServedInstruments.end());
    // The default description does not name this instrument, so it is absent from the bus and has
    // to leave the expected names too.
    std::erase(served, std::string(lab::kLabInstrumentServedWhenNamed));
    std::sort(names.begin(), names.end());
    std::sort(served.begin(), served.end());
    EXPECT_EQ(names, served);
    ASSERT_EQ(lab.instruments.protocol.size(), 4u);

    lab::LabUsbBus& bus = lab.application.usbBus();
    // Each plug must succeed, which also shows that the devices have distinct locations: the bus
    // refuses a second device at a taken one.
    for (const platform::usb::UsbDevice& device : lab.instruments.devices) ASSERT_TRUE(bus.plug(device)) << device.location;
    platform::NotificationCenter center;
    // Created before the start, so that no arrival from the bus's thread is missed.
    usb_test::NotificationCounter plugged(center, kColorimeterPlugged);
    InstrumentWatcher watcher(bus, center, udevSerialPortFinder(), [](UsbIdPair) { return false; });
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(plugged.waitFor(static_cast<int>(lab.instruments.devices.size())));
    // Ends the delivery before the notifications are read, so the number compared below is final.
    watcher.stop();
    std::vector<std::pair<eCalibratorType, std::string>> seen;
    for (const auto& notification : plugged.received()) {
        const auto information = deviceInformationFrom(notification.userInfo.at("Description"));
        ASSERT_TRUE(information.has_value());
        seen.emplace_back(readCalibratorTypeForIds(static_cast<std::uint32_t>(information->productID),
                                                   static_cast<std::uint32_t>(information->vendorID)),
                          information->comPort);
    }
    EXPECT_EQ(seen.size(), lab.instruments.devices.size());
    // An instrument served through a kit has no serial port, so its port text is empty.
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{e_CALIBRATOR_I1DISPLAY_PRO, std::string()}), seen.end());
    // Must stop the test on failure, because the next check dereferences the simulator to learn
    // its device path.
    ASSERT_NE(lab.served.cr100(), nullptr);
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{e_CALIBRATOR_CR100, lab.served.cr100()->devicePath()}),
              seen.end());
}

// A description that names its instruments attaches only those.
TEST(LabUsbBus, ADescriptionAttachesTheInstrumentsItNames) {
    std::ifstream file(lab::labDataFolder() / "default.json");
    std::string description((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Placed directly after the opening brace, with a trailing comma, so the rest of the default
    // description stays as it is.
    description.insert(description.find('{') + 1, R"("instruments": ["CA-410", "i1Display Pro"],)");
    ServedLab lab(description);
    std::vector<std::string> names = namesOf(lab.instruments.devices);
    // The text names the CA-410 first, yet the i1Display Pro leads: the order is the lab's own and
    // not that of the description.
    EXPECT_EQ(names, (std::vector<std::string>{"i1Display Pro", "CA-410"}));
    ASSERT_EQ(lab.instruments.protocol.size(), 1u);
    EXPECT_EQ(lab.instruments.protocol[0].instrument, lab::ProtocolInstrument::CA410);
    // A simulator exists only for an instrument that is attached, so users of cr100() have to
    // expect null.
    EXPECT_EQ(lab.served.cr100(), nullptr);
}

// The program's watcher and instrument list on the lab's bus: an instrument
// plugged in while the bus is watched arrives from the bus's own thread, is
// listed and announced on the main thread; unplugged, it leaves the list.
TEST(LabUsbBus, AnInstrumentPluggedInAndUnpluggedWhileWatchedComesAndGoes) {
    usb_test::WaitRecorder waits;
    const auto first = labKitInstrumentDevice("i1Display3", 1);
    const auto second = labKitInstrumentDevice("GS1160B", 2);
    ASSERT_TRUE(first && second);
    lab::LabUsbBus bus;
    // Plugged before the start, so the watcher's start reports it; the second device comes while
    // the bus is watched and takes the other path.
    ASSERT_TRUE(bus.plug(*first));

    platform::NotificationCenter center;
    usb_test::FakeHost host;
    platform::qt::MainThreadDispatcher dispatcher;
    InstrumentList list(host, center, [&dispatcher](std::function<void()> task) { dispatcher.post(std::move(task)); });
    InstrumentWatcher watcher(bus, center, udevSerialPortFinder(), [](UsbIdPair) { return false; });
    usb_test::NotificationCounter plugged(center, kColorimeterPlugged);
    usb_test::NotificationCounter unplugged(center, kColorimeterUnplugged);
    usb_test::NotificationCounter updated(center, kCalibratorListUpdated);
    // Guards the thread ids, which the observer below adds on the bus's thread while the test runs
    // on the main one.
    std::mutex mutex;
    std::vector<std::thread::id> arrivalThreads;
    const auto arrivals = center.addObserver(kColorimeterPlugged, [&](const platform::Notification&) {
        std::lock_guard lock(mutex);
        arrivalThreads.push_back(std::this_thread::get_id());
    });
    const auto names = [&list] {
        std::vector<std::string> result;
        for (const auto& entry : list.calibratorsList().entries()) result.emplace_back(entry.strCalibratorName);
        return result;
    };

    ASSERT_TRUE(watcher.start());
    // Waiting for the first arrival before plugging the second fixes the order of the entries
    // compared later.
    ASSERT_TRUE(plugged.waitFor(1));
    ASSERT_TRUE(bus.plug(*second));
    ASSERT_TRUE(plugged.waitFor(2));
    // An arrival carries a structure under Description, with ids and port, which
    // deviceInformationFrom reads. A removal carries a plain text under the same key, as the check
    // after the unplug shows.
    const auto information = deviceInformationFrom(plugged.received().back().userInfo.at("Description"));
    ASSERT_TRUE(information.has_value());
    EXPECT_EQ(information->vendorID, 0x10C4);
    EXPECT_EQ(information->productID, 0xEA61);
    EXPECT_EQ(bus.presentDevices(), (std::vector{*first, *second}));
    // Updates reach the counter only while the main thread processes events, so a plain wait on
    // this thread would not see them.
    ASSERT_TRUE(usb_test::processEventsUntil([&] { return updated.count() >= 2; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"Header", "i1Display Pro", "GS1160B"}));

    ASSERT_TRUE(bus.unplug(second->location));
    ASSERT_TRUE(unplugged.waitFor(1));
    EXPECT_EQ(unplugged.received().front().userInfo.at("Description").toString(), "GS1160B");
    EXPECT_EQ(bus.presentDevices(), (std::vector{*first}));
    ASSERT_TRUE(usb_test::processEventsUntil([&] { return updated.count() >= 3; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"Header", "i1Display Pro"}));
    // The slot of the removed device is free again, and the first device keeps its own.
    EXPECT_EQ(watcher.takenSlots(), 1u);

    watcher.stop();
    // The bus still takes the device and lists it as present; only the delivery has ended.
    ASSERT_TRUE(bus.plug(*second)) << "plugged in while nobody watches";
    EXPECT_EQ(bus.presentDevices(), (std::vector{*first, *second}));
    EXPECT_EQ(plugged.count(), 2) << "nothing is delivered after the stop";
    // The observer refers to the mutex and the vector, which are destroyed before the center, so
    // it is removed while both still exist.
    center.removeObserver(arrivals);
    std::lock_guard lock(mutex);
    EXPECT_EQ(arrivalThreads.size(), 2u);
    // Neither arrival may run on the main thread, and that includes the device that was present at
    // the start.
    for (const std::thread::id thread : arrivalThreads) EXPECT_NE(thread, std::this_thread::get_id());
}

// Delivers the bus's changes to a test, which waits for them.
class ChangeRecorder {
public:
    void operator()(platform::usb::UsbChange change, const platform::usb::UsbDevice& device) {
        std::lock_guard lock(m_mutex);
        m_changes.emplace_back(change, device);
        m_changed.notify_all();
    }
    // Waits for at least this many changes, but no longer than 20 seconds, and returns a copy of
    // what has come by then. A timeout shows as a shorter list and a surplus change as a longer
    // one, so callers compare the whole result and not just the fact of returning.
    std::vector<std::pair<platform::usb::UsbChange, platform::usb::UsbDevice>> waitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 20s, [&] { return m_changes.size() >= count; });
        return m_changes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<platform::usb::UsbChange, platform::usb::UsbDevice>> m_changes;
};

TEST(LabUsbBus, APlugOrUnplugThatCannotBeIsRefusedAndDeliversNothing) {
    using platform::usb::UsbChange;
    const auto present = usb_test::device(0x0765, 0x5020, "i1Display3", "/lab/usb/1", "LAB1");
    const auto other = usb_test::device(0x10C4, 0xEA61, "GS1160B", "/lab/usb/2", "LAB2");
    lab::LabUsbBus bus;
    ASSERT_TRUE(bus.plug(present));
    // Shared with the handler, so the recorder lives as long as the bus may still call it. The
    // lambda around it is needed because a recorder holds a mutex and cannot be copied into a
    // std::function.
    auto recorder = std::make_shared<ChangeRecorder>();
    const auto record = [recorder](UsbChange change, const platform::usb::UsbDevice& device) {
        (*recorder)(change, device);
    };
    // True asks for the devices already present to be delivered as arrivals; the first of the
    // three changes expected below comes from this.
    ASSERT_TRUE(bus.start(record, true));
    EXPECT_FALSE(bus.start([](UsbChange, const platform::usb::UsbDevice&) {}, true)) << "started already";

    auto withoutLocation = other;
    withoutLocation.location.clear();
    // The ids and the name differ from the present device, so the location alone is what gets this
    // plug refused.
    auto atTakenLocation = other;
    atTakenLocation.location = present.location;
    const struct {
        const char* what;
        std::function<bool()> change;
    } refused[] = {
        {"a device without a location", [&] { return bus.plug(withoutLocation); }},
        {"a device where one is plugged in", [&] { return bus.plug(atTakenLocation); }},
        {"an unplug where no device is", [&] { return bus.unplug(other.location); }},
        {"an unplug without a location", [&] { return bus.unplug(""); }},
    };
    for (const auto& attempt : refused) {
        EXPECT_FALSE(attempt.change()) << attempt.what;
        // The failed attempt must also leave the bus as it was, with the one device it had.
        EXPECT_EQ(bus.devices(), std::vector{present}) << attempt.what;
    }
    // The changes made come after the present device, and nothing between.
    ASSERT_TRUE(bus.plug(other));
    ASSERT_TRUE(bus.unplug(other.location));
    // Changes arrive in order, so one wrongly delivered by a refused attempt would stand between
    // the first and the second entry here.
    EXPECT_EQ(recorder->waitFor(3),
              (std::vector<std::pair<UsbChange, platform::usb::UsbDevice>>{
                  {UsbChange::Arrived, present}, {UsbChange::Arrived, other}, {UsbChange::Removed, other}}));
    bus.stop();
}

// A handler may stop the bus: its delivery ends, and the bus can be watched again.
TEST(LabUsbBus, AHandlerThatStopsTheBusEndsItsDelivery) {
    using platform::usb::UsbChange;
    const auto present = usb_test::device(0x0765, 0x5020, "i1Display3", "/lab/usb/1", "LAB1");
    lab::LabUsbBus bus;
    ASSERT_TRUE(bus.plug(present));
    auto stopped = std::make_shared<ChangeRecorder>();
    ASSERT_TRUE(bus.start(
        [&bus, stopped](UsbChange change, const platform::usb::UsbDevice& device) {
            // Called from within the delivery, on the bus's thread, so a stop that waited for that
            // same delivery to finish would hang. It comes before the recording, so that once the
            // test sees the change the stop has been made and the bus may be started again.
            bus.stop();
            (*stopped)(change, device);
        },
        true));
    ASSERT_EQ(stopped->waitFor(1).size(), 1u);
    auto again = std::make_shared<ChangeRecorder>();
    ASSERT_TRUE(bus.start(
        [again](UsbChange change, const platform::usb::UsbDevice& device) { (*again)(change, device); }, true));
    // The new start reports the present device anew, although the stopped handler had already
    // received it.
    EXPECT_EQ(again->waitFor(1),
              (std::vector<std::pair<UsbChange, platform::usb::UsbDevice>>{{UsbChange::Arrived, present}}));
    bus.stop();
    // Returns at once, since one change is there, and the exact size shows that the second start
    // did not reach the old handler.
    EXPECT_EQ(stopped->waitFor(1).size(), 1u);
}

// Each source of the bus delivers the changes made after its own start, in
// order; a stopped one hears nothing more while the others go on.
TEST(LabUsbBus, EverySourceOfTheBusDeliversItsChangesOnItsOwn) {
    using platform::usb::UsbChange;
    using Changes = std::vector<std::pair<UsbChange, platform::usb::UsbDevice>>;
    const auto present = usb_test::device(0x0765, 0x5020, "i1Display3", "/lab/usb/1", "LAB1");
    const auto other = usb_test::device(0x10C4, 0xEA61, "GS1160B", "/lab/usb/2", "LAB2");
    lab::LabUsbBus bus;
    ASSERT_TRUE(bus.plug(present));
    auto first = std::make_shared<ChangeRecorder>();
    auto second = std::make_shared<ChangeRecorder>();
    // Makes a handler that owns a share of its recorder, so both outlive any late delivery.
    const auto recordInto = [](std::shared_ptr<ChangeRecorder> recorder) {
        return [recorder](UsbChange change, const platform::usb::UsbDevice& device) { (*recorder)(change, device); };
    };
    const std::unique_ptr<platform::usb::UsbEventSource> source = bus.newSource();
    ASSERT_TRUE(bus.start(recordInto(first), true));
    // False leaves out the devices already present, which is why this recorder ends up with two
    // changes where the other has three.
    ASSERT_TRUE(source->start(recordInto(second), false));
    EXPECT_FALSE(source->start(recordInto(second), false)) << "started already";
    // Leaving out the arrivals does not hide the devices: the source can still list what is on the
    // bus.
    EXPECT_EQ(source->presentDevices(), std::optional(std::vector{present}));

    ASSERT_TRUE(bus.plug(other));
    ASSERT_TRUE(bus.unplug(other.location));
    EXPECT_EQ(first->waitFor(3), (Changes{{UsbChange::Arrived, present}, {UsbChange::Arrived, other},
                                          {UsbChange::Removed, other}}));
    EXPECT_EQ(second->waitFor(2), (Changes{{UsbChange::Arrived, other}, {UsbChange::Removed, other}}));

    source->stop();
    ASSERT_TRUE(bus.plug(other));
    // The fourth change has reached the running handler by now, so the check of the stopped one
    // below does not merely come too early.
    EXPECT_EQ(first->waitFor(4).size(), 4u);
    bus.stop();
    EXPECT_EQ(second->waitFor(2).size(), 2u) << "nothing after its stop";
}

// The lab monitor's own control device, on the lab's bus beside the
// instruments: the monitor watcher, on a watch of its own, announces it as it
// comes and goes; the instrument watcher never takes it for an instrument.
TEST(LabUsbBus, TheLabMonitorsControlDeviceIsTheMonitorWatchersAndNoInstrument) {
    const auto ids = MonitorControlIds::fromShippedProductData();
    ASSERT_TRUE(std::holds_alternative<MonitorControlIds>(ids)) << std::get<std::string>(ids);
    const MonitorControlIds& control = std::get<MonitorControlIds>(ids);
    const platform::usb::UsbDevice monitor = labMonitorControlDevice(control);
    EXPECT_TRUE(control.isSupportedMonitorControlDevice(monitor.productId, monitor.vendorId));
    const auto instrument = labKitInstrumentDevice("i1Display3", 1);
    ASSERT_TRUE(instrument.has_value());
    // The two share one bus, where a second device at the same location would be refused.
    EXPECT_NE(monitor.location, instrument->location);

    lab::LabUsbBus bus;
    ASSERT_TRUE(bus.plug(monitor));
    ASSERT_TRUE(bus.plug(*instrument));
    platform::NotificationCenter center;
    platform::qt::MainThreadDispatcher dispatcher;
    usb_test::NotificationCounter instruments(center, kColorimeterPlugged);
    usb_test::NotificationCounter removedInstruments(center, kColorimeterUnplugged);
    usb_test::NotificationCounter plugged(center, kMonitorUsbPlugged);
    usb_test::NotificationCounter unplugged(center, kMonitorUsbUnplugged);
    InstrumentWatcher instrumentWatcher(bus, center, udevSerialPortFinder(), [control](UsbIdPair pair) {
        return control.isSupportedMonitorControlDevice(pair.productId, pair.vendorId);
    });
    // The instrument watcher starts the bus itself, and a bus that is started refuses another
    // start. The monitor watcher therefore needs a source of its own.
    const std::unique_ptr<platform::usb::UsbEventSource> monitorSource = bus.newSource();
    MonitorUsbWatcher monitorWatcher(*monitorSource, control, center,
                                     [&dispatcher](std::function<void()> task) { dispatcher.post(std::move(task)); });
    ASSERT_TRUE(instrumentWatcher.start());
    ASSERT_TRUE(monitorWatcher.start());
    // Two devices are present, but one notification is all that may come, since the control device
    // is no instrument; the final count confirms it.
    ASSERT_TRUE(instruments.waitFor(1));

    // The removal comes first because the device was present at the start and is not announced
    // then. An arrival can be seen only after it has been unplugged and plugged in again.
    ASSERT_TRUE(bus.unplug(monitor.location));
    ASSERT_TRUE(usb_test::processEventsUntil([&] { return unplugged.count() == 1; }));
    ASSERT_TRUE(bus.plug(monitor));
    ASSERT_TRUE(usb_test::processEventsUntil([&] { return plugged.count() == 1; }));
    ASSERT_TRUE(bus.unplug(instrument->location));
    // Instrument notifications come from the bus's thread, so a plain wait is enough here, whereas
    // the monitor's two needed events to be processed.
    ASSERT_TRUE(removedInstruments.waitFor(1));
    // Both watchers stop before the counts are compared, so that no later delivery can change
    // them.
    monitorWatcher.stop();
    instrumentWatcher.stop();
    EXPECT_EQ(plugged.count(), 1) << "present at the start: not announced";
    EXPECT_EQ(unplugged.count(), 1);
    EXPECT_EQ(instruments.count(), 1);
    EXPECT_EQ(removedInstruments.count(), 1);
    EXPECT_EQ(removedInstruments.received().front().userInfo.at("Description").toString(), instrument->name);
}

}  // namespace
