/*
 * Runs the instrument watcher, the instrument list and the monitor watcher on a fake USB bus. A
 * plugged device goes from the bus to the watcher, which gives it a slot and posts a notification;
 * the list takes that up, adds an entry and has its own update announced on the main thread. The
 * tests therefore check the entries directly but process events before they expect an
 * announcement. Waits are recorded by their nominal length, and the fake host records the calls
 * that select, name or release an instrument, so both can be compared in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <QCoreApplication>

#include "UsbTestSupport.h"
#include "metrova/KestUsbIds.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "platform/usb/testing/FakeUsbEventSource.h"
#include "usb/InstrumentList.h"
#include "usb/InstrumentWatcher.h"
#include "usb/MonitorUsbWatcher.h"

namespace {

using namespace app::usb;
using usb_test::device;
using namespace std::chrono_literals;

constexpr std::uint16_t kMonitorControlProduct = 0x9D01;

// Two control products of one vendor, so that a third product of the same vendor can play a device
// that is no monitor control.
MonitorControlIds monitorIds() { return MonitorControlIds(metrova::kKestUsbVendorId, {kMonitorControlProduct, 0x9D02}); }

// The watcher and the facade's list on a fake bus, with the facade's host
// faked; the CR-series port lookup answers one port.
class HotPlug : public ::testing::Test {
protected:
    // The header entry is included, so an empty list gives one name.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : list.calibratorsList().entries()) result.emplace_back(entry.strCalibratorName);
        return result;
    }

    // The tests compare the waits by nominal length and order, for instance 1000ms and then 400ms
    // for the unplugging of the active instrument.
    usb_test::WaitRecorder waits;
    platform::NotificationCenter center;
    platform::usb::testing::FakeUsbEventSource source;
    usb_test::FakeHost host;
    platform::qt::MainThreadDispatcher dispatcher;
    // Host, center and dispatcher must be declared above the list: members are built in this order
    // and destroyed in reverse, so the list goes before what it refers to.
    InstrumentList list{host, center, [this](std::function<void()> task) { dispatcher.post(std::move(task)); }};
    // The same holds for the bus and the center. In the last callback the pair is turned round,
    // because isSupportedMonitorControlDevice takes the product id before the vendor id.
    InstrumentWatcher watcher{source, center,
                              [](const std::string&, std::uint16_t, std::uint16_t) { return std::string("/dev/ttyACM0"); },
                              [](UsbIdPair ids) { return monitorIds().isSupportedMonitorControlDevice(ids.productId, ids.vendorId); }};
    usb_test::NotificationCounter plugged{center, kColorimeterPlugged};
    usb_test::NotificationCounter unplugged{center, kColorimeterUnplugged};
};

TEST_F(HotPlug, PluggingAnInstrumentAddsOneEntryThenAnnouncesOnceOnTheMainThread) {
    int updates = 0;
    bool onMainThread = false;
    center.addObserver(kCalibratorListUpdated, [&](const platform::Notification&) {
        ++updates;
        onMainThread = platform::qt::MainThreadDispatcher::isMainThread();
    });
    ASSERT_TRUE(watcher.start());
    // The arrival is handled before plug returns, so after the join the entry is already listed,
    // while the announcement still waits for the main thread's events.
    std::thread watcherThread([&] { source.plug(device(0x0765, 0x5020, "i1Display3", "/1-1")); });
    watcherThread.join();
    EXPECT_EQ(names(), (std::vector<std::string>{"Header", "i1Display Pro"}));
    EXPECT_EQ(updates, 0) << "announced on the main thread, not the watcher's";
    ASSERT_TRUE(usb_test::processEventsUntil([&] { return updates > 0; }));
    // One more round of events would bring out a second announcement for the same arrival.
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(onMainThread);
}

TEST_F(HotPlug, NothingIsAnnouncedWhileTheApplicationStarts) {
    host.appInitInProgress = true;
    usb_test::NotificationCounter updates(center, kCalibratorListUpdated);
    ASSERT_TRUE(watcher.start());
    source.plug(device(0x0765, 0x5020, "i1Display3", "/1-1"));
    // Gives an announcement that was posted by mistake the chance to arrive, so that the count of
    // 0 below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.numberOfConnectedCalibrators(), 1);
    EXPECT_EQ(updates.count(), 0);
}

TEST_F(HotPlug, TwoUnplugsInTheSameInstantBothLeaveTheList) {
    ASSERT_TRUE(watcher.start());
    // Both devices have the same name and no port, so the list cannot tell which of them left. The
    // count comes down to 0 only if both removals are delivered and each takes out one entry.
    source.plug(device(0x0765, 0x5020, "i1Display3", "/1-1"));
    source.plug(device(0x0765, 0x5020, "i1Display3", "/1-2"));
    ASSERT_EQ(list.numberOfConnectedCalibrators(), 2);
    std::thread first([&] { source.unplug("/1-1"); });
    std::thread second([&] { source.unplug("/1-2"); });
    first.join();
    second.join();
    ASSERT_TRUE(unplugged.waitFor(2));
    EXPECT_EQ(unplugged.count(), 2) << "no removal is merged or dropped";
    EXPECT_EQ(list.numberOfConnectedCalibrators(), 0);
    // The slots must be given back as well, or later arrivals would find fewer of them free.
    EXPECT_EQ(watcher.takenSlots(), 0u);
}

TEST_F(HotPlug, PresentInstrumentsArePluggedAtTheStartAndTheTwentyFirstIsNotFollowed) {
    // All 21 are on the bus before the watcher starts, so the start itself reports them. The first
    // 20 fill the slots, and the last gets neither a slot nor a notification.
    for (int index = 0; index < 21; ++index) {
        source.plug(device(0x085C, 0x0A00, "SpyderX", "/1-" + std::to_string(index)));
    }
    ASSERT_TRUE(watcher.start());
    EXPECT_EQ(plugged.count(), 20);
    EXPECT_EQ(watcher.takenSlots(), InstrumentWatcher::kSlotCount);
    source.plug(device(0x1234, 0x0001, "unknown", "/2-1"));
    EXPECT_EQ(plugged.count(), 20) << "ids outside the watch list are ignored";
}

TEST_F(HotPlug, TheUnnamedWatchedPairTakesASlotWithoutNotifications) {
    ASSERT_TRUE(watcher.start());
    source.plug(device(0x0451, 0x3410, "hub", "/1-1"));
    EXPECT_EQ(plugged.count(), 0);
    EXPECT_EQ(watcher.takenSlots(), 1u);
    // No notification can be waited for here, since this removal must be silent. The SpyderX that
    // follows gives the test something to wait for, and a count of exactly 1 then shows that the
    // first device sent nothing.
    source.unplug("/1-1");
    source.plug(device(0x085C, 0x0A00, "SpyderX", "/1-2"));
    source.unplug("/1-2");
    ASSERT_TRUE(unplugged.waitFor(1));
    ASSERT_EQ(unplugged.count(), 1) << "only the SpyderX's removal is announced";
    EXPECT_EQ(unplugged.received()[0].userInfo.at("Description").toString(), "SpyderX");
    EXPECT_EQ(unplugged.received()[0].userInfo.at("COMPORT").toString(), "");
}

TEST_F(HotPlug, UnpluggingTheActiveInstrumentUnselectsItAfter400Milliseconds) {
    // A removal unselects when the removed device is the active one. The type decides for most
    // instruments; for the CR series the port must match as well, as the last two cases show.
    struct Case {
        const char* what;
        eCalibratorType active;
        std::string activePort;
        platform::usb::UsbDevice unplugged;
        bool unselects;
    };
    const Case cases[] = {
        {"CA-410 active", e_CALIBRATOR_CA410, "", device(0x132B, 0x210D, "CA-410", "/1-1"), true},
        {"another type active", e_CALIBRATOR_I1DISPLAY_PRO, "", device(0x132B, 0x210D, "CA-410", "/1-1"), false},
        {"CR on the active port", e_CALIBRATOR_CR250, "/dev/ttyACM0", device(0x2799, 0x0002, "CR", "/1-1", "S1"), true},
        {"CR on another port", e_CALIBRATOR_CR100, "/dev/ttyACM7", device(0x2799, 0x0002, "CR", "/1-1", "S1"), false},
    };
    ASSERT_TRUE(watcher.start());
    int removals = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The ids alone read as a CR-100 for the whole CR series. The name remembered for the port
        // is what lets the removed device match an active CR-250.
        list.crSensorNames().update("/dev/ttyACM0", "CR-250");
        host.active = item.active;
        host.activePort = item.activePort;
        source.plug(item.unplugged);
        // Both counts are taken after the plug, because an arrival has a settle wait of its own
        // and a CR-series arrival may add the calls that ask its name.
        const std::size_t callsBefore = host.calls().size();
        const std::size_t waitsBefore = waits.waits().size();
        source.unplug(item.unplugged.location);
        // The counter runs on through the cases, so the number to wait for grows from 1 to 4.
        ASSERT_TRUE(unplugged.waitFor(++removals));
        const auto calls = host.calls();
        const auto allWaits = waits.waits();
        const auto newWaits = std::vector(allWaits.begin() + static_cast<long>(waitsBefore), allWaits.end());
        if (item.unselects) {
            EXPECT_EQ(std::vector(calls.begin() + static_cast<long>(callsBefore), calls.end()),
                      std::vector<std::string>{"UnInitCalibrator"});
            // Both waits belong to the one removal: a full second first, then the 400ms that the
            // unselection adds.
            EXPECT_EQ(newWaits, (std::vector<std::chrono::milliseconds>{1000ms, 400ms}));
        } else {
            EXPECT_EQ(calls.size(), callsBefore);
        }
    }
}

TEST_F(HotPlug, ACrSeriesNameLookupDuringARunLeavesTheActiveInstrumentAlone) {
    ASSERT_TRUE(watcher.start());
    // Asking an instrument its name means selecting it, which would take the active instrument
    // away from a running measurement. During a run the name therefore comes from the table or
    // from an earlier answer.
    host.calibrationInProgress = true;
    source.plug(device(0x2799, 0x0002, "CR", "/1-1", "S1"));
    EXPECT_EQ(names().back(), "CR-100") << "the table's name while a run measures";
    EXPECT_TRUE(host.calls().empty());

    host.calibrationInProgress = false;
    source.unplug("/1-1");
    ASSERT_TRUE(unplugged.waitFor(1));
    source.plug(device(0x2799, 0x0002, "CR", "/1-2", "S1"));
    EXPECT_EQ(names().back(), "CR-250") << "asked of the instrument";
    // The instrument is selected as type 15 on its port, asked its name and released again, so the
    // naming leaves nothing selected.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"UnInitCalibrator", "SetActiveCalibrator(15,5,/dev/ttyACM0,1)",
                                                      "GetDeviceNameInfo", "UnInitCalibrator"}));
    host.calibrationInProgress = true;
    // Nothing new is asked: the answer given for this port a moment ago serves, where the first
    // arrival had only the table's CR-100.
    source.plug(device(0x2799, 0x0002, "CR", "/1-3", "S1"));
    EXPECT_EQ(names().back(), "CR-250") << "the cached name during a run";
}

// While a CR-series instrument is asked its name it is the instrument
// manager's active one: the list says so, so that no screen takes it for the
// user's choice; before and after, it does not.
TEST_F(HotPlug, TheListSaysWhileItNamesAnInstrumentBySelectingIt) {
    ASSERT_TRUE(watcher.start());
    bool namingSeen = false;
    // The host runs this in the middle of the naming. The flag has to be read from inside, because
    // it is down again by the time the arrival has been announced.
    host.whileNaming = [this, &namingSeen] { namingSeen = list.isNamingAnInstrument(); };
    EXPECT_FALSE(list.isNamingAnInstrument());
    source.plug(device(0x2799, 0x0002, "CR", "/1-1", "S1"));
    ASSERT_TRUE(plugged.waitFor(1));
    EXPECT_TRUE(namingSeen);
    EXPECT_FALSE(list.isNamingAnInstrument());
}

// The start's listing and the watcher's arrivals meet: the watcher's report of
// the devices present at its start coming after a listing, an arrival whose
// settle time spans a listing, and a second listing begun while the first waits
// on a CR-series instrument, leave each device listed once (two entries of one kind
// would refuse every run as "same kind attached").
TEST_F(HotPlug, AListingAndTheArrivalsItOverlapsListEachDeviceOnce) {
    const auto port = [](const std::string&, std::uint16_t, std::uint16_t) { return std::string("/dev/ttyACM0"); };
    // Runs the given action inside the first one-second wait and in no later one. The mark is set
    // before the action runs, so waits that the action itself causes do not start it again. It
    // sits behind a shared pointer, so copies of the callback share one mark. The observation ends
    // when the returned observer is destroyed.
    const auto onFirstSettle = [](std::function<void()> during) {
        return std::make_unique<platform::ScopedWaitObserver>(
            [during = std::move(during), done = std::make_shared<bool>(false)](platform::Clock::Duration nominal) {
                if (*done || nominal != std::chrono::seconds(1)) return;
                *done = true;
                during();
            });
    };
    // In sorted order after the header: capital S comes before small i in a plain character
    // comparison. The tests sort from the second name on, since the order of arrival does not
    // matter here.
    const std::vector<std::string> once{"Header", "SpyderX", "i1Display Pro"};

    {
        SCOPED_TRACE("the watcher reports the present devices after the start has listed them");
        source.plug(device(0x0765, 0x5020, "i1Display3", "/1-1"));
        source.plug(device(0x085C, 0x0A00, "SpyderX", "/1-2"));
        list.enumerateAllSensors(source, port);
        ASSERT_TRUE(watcher.start());
        std::vector<std::string> sorted = names();
        std::sort(sorted.begin() + 1, sorted.end());
        EXPECT_EQ(sorted, once);
        watcher.stop();
        // The watcher is stopped and does not hear these removals. The listing of the now empty
        // bus is what clears the entries for the next block.
        source.unplug("/1-1");
        source.unplug("/1-2");
        list.enumerateAllSensors(source, port);
        ASSERT_EQ(list.numberOfConnectedCalibrators(), 0);
    }
    {
        SCOPED_TRACE("an arrival settles while the start lists the bus");
        ASSERT_TRUE(watcher.start());
        // The bus is empty at this start, so the first settle wait belongs to the i1Display3
        // plugged below. While it waits, the listing already finds both devices; when the wait
        // ends, the i1Display3 must not be added a second time.
        auto observer = onFirstSettle([&] {
            source.plug(device(0x085C, 0x0A00, "SpyderX", "/1-2"));  // already on the bus when listed
            list.enumerateAllSensors(source, port);
        });
        source.plug(device(0x0765, 0x5020, "i1Display3", "/1-1"));
        observer.reset();
        std::vector<std::string> sorted = names();
        std::sort(sorted.begin() + 1, sorted.end());
        EXPECT_EQ(sorted, once);
    }
    {
        SCOPED_TRACE("a second listing while the first waits on a CR-series instrument");
        // The CR-series instrument first on the bus, so the first listing waits before the others.
        source.unplug("/1-1");
        source.unplug("/1-2");
        // The removals of the first block went unheard, so these are the first two that the
        // counter sees.
        ASSERT_TRUE(unplugged.waitFor(2));
        source.plug(device(0x2799, 0x0002, "CR", "/1-3", "S1"));
        source.plug(device(0x0765, 0x5020, "i1Display3", "/1-1"));
        source.plug(device(0x085C, 0x0A00, "SpyderX", "/1-2"));
        // Declared outside the callback so that it can be joined after the first listing. The join
        // relies on the callback having run, that is, on the first listing reaching a one-second
        // wait.
        std::thread second;
        std::atomic<bool> secondDone{false};
        auto observer = onFirstSettle([&] {
            second = std::thread([&] {
                list.enumerateAllSensors(source, port);
                secondDone = true;
            });
            // Without one listing at a time the second runs to its end here.
            for (int tries = 0; tries < 50 && !secondDone; ++tries) std::this_thread::sleep_for(10ms);
        });
        list.enumerateAllSensors(source, port);
        second.join();
        observer.reset();
        std::vector<std::string> all = names();
        EXPECT_EQ(std::count(all.begin(), all.end(), "i1Display Pro"), 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), "SpyderX"), 1);
        EXPECT_EQ(list.numberOfConnectedCalibrators(), 3) << "the CR-series instrument once";
    }
}

TEST(MonitorUsbWatcher, AnnouncesOnlyTheMonitorControlDevicesThatComeAndGo) {
    platform::NotificationCenter center;
    platform::usb::testing::FakeUsbEventSource source;
    platform::qt::MainThreadDispatcher dispatcher;
    usb_test::NotificationCounter plugged(center, kMonitorUsbPlugged);
    usb_test::NotificationCounter unplugged(center, kMonitorUsbUnplugged);
    // On the bus before the watcher starts, so it must be known without being announced; its
    // removal below has to be.
    source.plug(device(metrova::kKestUsbVendorId, kMonitorControlProduct, "monitor", "/1-1"));
    MonitorUsbWatcher watcher(source, monitorIds(), center,
                              [&](std::function<void()> task) { dispatcher.post(std::move(task)); });
    ASSERT_TRUE(watcher.start());
    source.plug(device(0x0765, 0x5020, "i1Display3", "/1-2"));
    source.unplug("/1-1");
    source.plug(device(metrova::kKestUsbVendorId, 0x9D02, "monitor", "/1-3"));
    // Right vendor but a product that is not in the ids, so it must add nothing to the count of
    // arrivals.
    source.plug(device(metrova::kKestUsbVendorId, 0x9D03, "other", "/1-4"));
    EXPECT_EQ(plugged.count() + unplugged.count(), 0) << "posted on the main thread";
    ASSERT_TRUE(usb_test::processEventsUntil([&] { return plugged.count() == 1 && unplugged.count() == 1; }));
    // Another round of events, so that a surplus announcement would show in the exact counts
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(plugged.count(), 1) << "the device present at the start is not announced";
    EXPECT_EQ(unplugged.count(), 1) << "its removal is";
}

}  // namespace

namespace {

TEST_F(HotPlug, SelectionActivatesOnlyTheMakersCalibratorAndNeverDuringARun) {
    ASSERT_TRUE(watcher.start());
    source.plug(device(metrova::kKestUsbVendorId, metrova::kKestCalibratorUsbProductId, "Kest", "/1-1"));
    source.plug(device(0x0765, 0x5020, "i1Display3", "/1-2"));
    EXPECT_TRUE(list.checkIsCalibratorConnected(e_CALIBRATOR_I1DISPLAY_PRO));
    EXPECT_FALSE(list.checkIsCalibratorConnected(e_CALIBRATOR_CA410));

    EXPECT_EQ(list.setSelectedCalibrator("i1Display Pro"), 0);
    EXPECT_TRUE(host.calls().empty()) << "run screens select the other instruments";
    // The mode follows the selection even though the host was not called.
    EXPECT_EQ(list.getActiveCalibrationMode(), e_MODE_DISPLAY3_DISPLAY);
    EXPECT_EQ(list.findColorPosition(), 6);

    // With the maker's calibrator selected, the host releases the active instrument and activates
    // the new one; the port between the commas is empty, as it has none.
    host.active = e_CALIBRATOR_KEST;
    list.setSelectedCalibrator("Kest Calibrator");
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"UnInitCalibrator", "SetActiveCalibrator(13,5,,0)"}));

    host.calibrationInProgress = true;
    // A refused selection returns 0 just like an accepted one, so the name read back is what shows
    // that nothing changed.
    EXPECT_EQ(list.setSelectedCalibrator("i1Display Pro"), 0);
    EXPECT_EQ(list.readSelectedCalibrator(), "Kest Calibrator") << "no change while a run measures";

    // The run is still marked as in progress, yet this request goes through. It adds a release and
    // an activation to the two calls made before, hence 4.
    center.post(kAlgoReinitCalibrator);
    EXPECT_EQ(host.calls().size(), 4u) << "the engine's request reselects the maker's calibrator";
    EXPECT_EQ(waits.waits().back(), 500ms);
}

}  // namespace
