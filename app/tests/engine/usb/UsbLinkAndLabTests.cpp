#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include <QJsonArray>
#include <QJsonObject>

#include "UsbTestSupport.h"
#include "metrova/KestUsbIds.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/KitInstrument.h"
#include "productdata/ProductData.h"
#include "usb/InstrumentWatcher.h"
#include "usb/LabUsbEventSource.h"
#include "usb/MonitorControlIds.h"
#include "usb/MonitorUsbLink.h"

namespace {

using namespace app::usb;
using namespace std::chrono_literals;

TEST(MonitorUsbLink, AnUnplugWaitsItsThreeSecondsOnTheLinkQueueNotTheCaller) {
    usb_test::WaitRecorder waits;
    std::promise<std::thread::id> cleanupThread;
    MonitorUsbLink link([&](std::stop_token) { cleanupThread.set_value(std::this_thread::get_id()); });
    std::vector<bool> observed;
    link.observe([&](bool isPluggedIn) { observed.push_back(isPluggedIn); });
    link.update(true);
    EXPECT_TRUE(link.isPluggedIn());
    link.update(false);
    EXPECT_FALSE(link.isPluggedIn()) << "the flag changes at once";
    auto ran = cleanupThread.get_future();
    ASSERT_EQ(ran.wait_for(20s), std::future_status::ready);
    EXPECT_NE(ran.get(), std::this_thread::get_id());
    EXPECT_EQ(waits.waits(), (std::vector<std::chrono::milliseconds>{3000ms}));
    EXPECT_EQ(observed, (std::vector<bool>{true, false}));
}

TEST(MonitorControlIds, ComeFromTheShippedProductData) {
    const auto loaded = lumivane::productdata::ProductData::loadDefault();
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const auto ids = MonitorControlIds::fromSection(loaded.data->section(u"monitorUsbControl"));
    ASSERT_TRUE(std::holds_alternative<MonitorControlIds>(ids)) << std::get<std::string>(ids);
    const auto& control = std::get<MonitorControlIds>(ids);
    EXPECT_TRUE(control.isSupportedMonitorControlDevice(0x9D01, metrova::kKestUsbVendorId));
    EXPECT_TRUE(control.isSupportedMonitorControlDevice(0x3410, 0x0451));
    EXPECT_FALSE(control.isSupportedMonitorControlDevice(0x9D01, 0x0765));
    EXPECT_FALSE(control.isSupportedMonitorControlDevice(metrova::kKestCalibratorUsbProductId, metrova::kKestUsbVendorId));
}

TEST(MonitorControlIds, ABadSectionIsRefusedWithItsReason) {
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
        EXPECT_NE(std::get<std::string>(ids).find("monitorUsbControl"), std::string::npos);
    }
}

class StillInstrument final : public platform::kits::IKitInstrument {
public:
    std::optional<platform::kits::KitXyz> measure() override { return platform::kits::KitXyz{}; }
    void setMeasuringTime(double) override {}
    bool calibrate() override { return true; }
};

TEST(LabUsbEventSource, TheLabsInstrumentsArePluggedAtTheStart) {
    usb_test::WaitRecorder waits;
    {
        platform::kits::ScopedKitInstrument none(nullptr);
        EXPECT_TRUE(labInstrumentDevices().empty()) << "no lab, no instruments";
    }
    platform::kits::ScopedKitInstrument lab(std::make_shared<StillInstrument>());
    const std::filesystem::path port = std::filesystem::temp_directory_path() / "usb-lab-cr100-port";
    std::FILE* file = std::fopen(port.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    platform::devices::ScopedSerialPortOverride crPort(kCrSeriesIds.vendorId, kCrSeriesIds.productId, port.string());

    LabUsbEventSource source(labInstrumentDevices());
    platform::NotificationCenter center;
    usb_test::NotificationCounter plugged(center, kColorimeterPlugged);
    InstrumentWatcher watcher(source, center, udevSerialPortFinder(), [](UsbIdPair) { return false; });
    ASSERT_TRUE(watcher.start());
    std::vector<std::pair<eCalibratorType, std::string>> seen;
    for (const auto& notification : plugged.received()) {
        const auto information = deviceInformationFrom(notification.userInfo.at("Description"));
        ASSERT_TRUE(information.has_value());
        seen.emplace_back(readCalibratorTypeForIds(static_cast<std::uint32_t>(information->productID),
                                                   static_cast<std::uint32_t>(information->vendorID)),
                          information->comPort);
    }
    EXPECT_EQ(seen.size(), 12u) << "eleven kit instruments and the CR series";
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{e_CALIBRATOR_I1DISPLAY_PRO, std::string()}), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{e_CALIBRATOR_CR100, port.string()}), seen.end());
    std::filesystem::remove(port);
}

}  // namespace
