// The maker's calibrator class through the real hidapi back end, against a
// virtual HID device that the kernel makes from /dev/uhid. It needs root and
// the uhid module; elsewhere it is reported as skipped.
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "lab/simulators/KestCalibratorSimulator.h"
#include "platform/Clock.h"
#include "devices/CKestCalibrator.h"
#include "metrova/KestUsbIds.h"
#include "LabBench.h"

using lab::simulators::KestCalibratorSimulator;
using namespace std::chrono_literals;

namespace {

// A vendor-defined device with one unnumbered 43-byte input and output report.
constexpr std::uint8_t kReportDescriptor[] = {
    0x06, 0x00, 0xFF,  // usage page (vendor defined)
    0x09, 0x01,        // usage 1
    0xA1, 0x01,        // collection (application)
    0x15, 0x00,        //   logical minimum 0
    0x26, 0xFF, 0x00,  //   logical maximum 255
    0x75, 0x08,        //   report size 8
    0x95, 0x2B,        //   report count 43
    0x09, 0x01,        //   usage 1
    0x81, 0x02,        //   input (data, variable, absolute)
    0x95, 0x2B,        //   report count 43
    0x09, 0x01,        //   usage 1
    0x91, 0x02,        //   output (data, variable, absolute)
    0xC0,              // end collection
};

// Bridges /dev/uhid and the simulator: output reports from the host go to the
// simulator, the simulator's input reports go to the kernel.
class UhidDevice {
public:
    explicit UhidDevice(KestCalibratorSimulator& simulator) : m_simulator(simulator) {
        m_descriptor = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
        if (m_descriptor < 0) return;
        uhid_event create{};
        create.type = UHID_CREATE2;
        std::strncpy(reinterpret_cast<char*>(create.u.create2.name), "Lumivane test calibrator",
                     sizeof create.u.create2.name - 1);
        create.u.create2.rd_size = sizeof kReportDescriptor;
        std::memcpy(create.u.create2.rd_data, kReportDescriptor, sizeof kReportDescriptor);
        create.u.create2.bus = BUS_USB;
        create.u.create2.vendor = metrova::kKestUsbVendorId;
        create.u.create2.product = metrova::kKestCalibratorUsbProductId;
        if (::write(m_descriptor, &create, sizeof create) != static_cast<ssize_t>(sizeof create)) {
            ::close(m_descriptor);
            m_descriptor = -1;
            return;
        }
        m_pump = std::jthread([this](std::stop_token stop) { pump(stop); });
    }
    ~UhidDevice() {
        m_pump = {};
        if (m_descriptor < 0) return;
        uhid_event destroy{};
        destroy.type = UHID_DESTROY;
        [[maybe_unused]] const auto written = ::write(m_descriptor, &destroy, sizeof destroy);
        ::close(m_descriptor);
    }
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    bool isCreated() const { return m_descriptor >= 0; }

private:
    void pump(std::stop_token stop) {
        while (!stop.stop_requested()) {
            pollfd ready{m_descriptor, POLLIN, 0};
            if (::poll(&ready, 1, 5) > 0) {
                uhid_event event{};
                if (::read(m_descriptor, &event, sizeof event) > 0 && event.type == UHID_OUTPUT) {
                    std::span<const std::uint8_t> report(event.u.output.data, event.u.output.size);
                    if (report.size() == KestCalibratorSimulator::kReportSize + 1) report = report.subspan(1);
                    m_simulator.receiveOutputReport(report);
                }
            }
            while (const auto input = m_simulator.nextInputReport(0ms)) {
                uhid_event event{};
                event.type = UHID_INPUT2;
                event.u.input2.size = static_cast<std::uint16_t>(input->size());
                std::memcpy(event.u.input2.data, input->data(), input->size());
                [[maybe_unused]] const auto written = ::write(m_descriptor, &event, sizeof event);
            }
        }
    }

    KestCalibratorSimulator& m_simulator;
    int m_descriptor = -1;
    std::jthread m_pump;
};

}  // namespace

TEST(KestCalibratorOnUhid, OpensAndReadsThroughHidraw) {
    if (::geteuid() != 0 || !std::filesystem::exists("/dev/uhid")) {
        GTEST_SKIP() << "needs root and /dev/uhid";
    }
    platform::ScopedTimeScale fast{0.2};
    metrova::testing::LabBench bench;
    bench.monitor->setHostPatch({255, 255, 255});
    KestCalibratorSimulator simulator(lab::simulators::readingsOf(bench.instrument));
    UhidDevice device(simulator);
    if (!device.isCreated()) GTEST_SKIP() << "the kernel refused the virtual HID device";

    CKestCalibrator calibrator;
    int opened = CKestCalibrator::kOpenFailed;
    for (int attempt = 0; attempt < 40 && opened != CKestCalibrator::kSuccess; ++attempt) {
        std::this_thread::sleep_for(50ms);  // until the hidraw node appears
        opened = calibrator.InitCalibrator(e_CALIBRATOR_KEST, e_MODE_DISPLAY3_DISPLAY, nullptr, {});
    }
    if (opened == CKestCalibrator::kOpenFailed && simulator.receivedCommands().empty()) {
        GTEST_SKIP() << "no hidraw node appeared for the virtual device";
    }
    ASSERT_EQ(opened, CKestCalibrator::kSuccess);
    CalibratorOutputInformation output;
    ASSERT_EQ(calibrator.GetValue(output), CKestCalibrator::kSuccess);
    bench.expectNear(bench.truth(), output.X, output.Y, output.Z, 0.02);
    EXPECT_EQ(calibrator.UnInitCalibrator(), CKestCalibrator::kSuccess);
}
