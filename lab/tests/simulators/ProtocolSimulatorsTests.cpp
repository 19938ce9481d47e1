/*
 * Talks to the simulated instruments as a host would and checks the bytes they answer. Two of them
 * are reached through a pseudo-terminal opened by HostEnd; the calibrator takes and gives its
 * reports by direct calls. For the two serial ones, a patch set on the virtual monitor passes
 * through the virtual instrument into the reply, which is then compared with the emission asked
 * from the monitor itself. Replies share one stream, so each has to be read before the next
 * command is sent.
 */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/simulators/BuiltInSensorSimulator.h"
#include "lab/simulators/CR100Simulator.h"
#include "lab/simulators/KestCalibratorSimulator.h"
#include "platform/Clock.h"

namespace lab::simulators {
namespace {

using namespace std::chrono_literals;

// The host's end of a simulator's pseudo-terminal, raw.
class HostEnd {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process. If the open fails the descriptor is negative; setup and close are then skipped and
    // the first send reports the failure.
    explicit HostEnd(const std::string& path) : m_descriptor(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios settings{};
        // Raw mode switches off echo, line buffering and newline translation, so that CR, LF and
        // binary bytes pass unchanged in both directions.
        if (m_descriptor >= 0 && ::tcgetattr(m_descriptor, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(m_descriptor, TCSANOW, &settings);
        }
    }
    ~HostEnd() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    // A copy would close the same descriptor a second time.
    HostEnd(const HostEnd&) = delete;
    HostEnd& operator=(const HostEnd&) = delete;

    void send(const std::string& bytes) {
        // A partly written command would make the reply checks meaningless, so a short write is a
        // failure. The assertion leaves only this function; the calling test goes on.
        ASSERT_EQ(::write(m_descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // What arrives until `until` is in it (empty: anything), or nothing more came for a while.
    std::string receive(const std::string& until = "\n", std::chrono::milliseconds quiet = 500ms) {
        std::string text;
        // The quiet period starts anew with each chunk, so it limits the silence and not the total
        // time. A caller can pass text that will not occur to collect everything up to the next
        // silence.
        while (until.empty() || text.find(until) == std::string::npos) {
            pollfd ready{m_descriptor, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(quiet.count())) <= 0) break;
            char buffer[512];
            const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
            if (count <= 0) break;
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    int m_descriptor;
};

class SimulatorsOnTheLab : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the time scale is in
    // force before the monitor and instrument exist and outlasts them.
    platform::ScopedTimeScale noWaiting{0.0};
    LabDescription description = lab::testing::defaultLab();
    std::shared_ptr<VirtualMonitor> monitor = std::make_shared<VirtualMonitor>(description);
    std::shared_ptr<VirtualInstrument> instrument =
        std::make_shared<VirtualInstrument>(monitor, description.instrument);

    double tolerance(double value) const {
        // Five times the instrument's noise at this value, plus a small constant that keeps the
        // bound above zero when both noise terms are zero.
        return 5.0 * (description.instrument.relativeNoise * value + description.instrument.absoluteNoise) + 5e-5;
    }
};

TEST_F(SimulatorsOnTheLab, CR100MeasuresTheMonitorAndReportsItOnRequest) {
    monitor->setHostPatch({255, 255, 255});
    CR100Simulator simulator(readingsOf(instrument));
    HostEnd host(simulator.devicePath());

    host.send("RM XYZ\r\n");
    EXPECT_EQ(host.receive(), "ER:-300\r\n") << "nothing measured yet";
    host.send("M\r\n");
    EXPECT_EQ(host.receive(), "OK:0:M\r\n");
    host.send("RM XYZ\r\n");
    const std::string reply = host.receive();
    double x = 0, y = 0, z = 0;
    // The literal prefix has to match before any number is converted, so a count of 3 checks the
    // echoed command as well as the values.
    ASSERT_EQ(std::sscanf(reply.c_str(), "OK:0:RM XYZ:%lf,%lf,%lf\r\n", &x, &y, &z), 3) << reply;
    const Xyz truth = monitor->emissionAt(description.instrument.position);
    EXPECT_NEAR(x, truth.X, tolerance(truth.X));
    EXPECT_NEAR(y, truth.Y, tolerance(truth.Y));
    EXPECT_NEAR(z, truth.Z, tolerance(truth.Z));

    instrument->setFailing(true);
    host.send("M\r\n");
    EXPECT_EQ(host.receive(), "Invalid\r\n");
    host.send("XX\r\n");
    EXPECT_EQ(host.receive(), "ER:-100\r\n");
    // The failed measurement counts too, while the requests for results and the unknown command do
    // not.
    EXPECT_EQ(simulator.measurementCount(), 2);
}

TEST_F(SimulatorsOnTheLab, CR100ListsGoOutLineByLine) {
    CR100Simulator simulator(readingsOf(instrument));
    simulator.setUserMatrices({{1, "Factory"}, {2, "Office"}});
    HostEnd host(simulator.devicePath());
    host.send("RC Matrix\r\n");
    // The reply spans several lines, so the wait is for the last entry; the default would be
    // satisfied by the first newline. The header line carries the number of entries.
    EXPECT_EQ(host.receive("Office\r\n"), "OK:0:RC Matrix:2\r\n1,Factory\r\n2,Office\r\n");
    host.send("RC Match\r\n");
    EXPECT_EQ(host.receive(), "None\r\n");
}

TEST(BuiltInSensorFixedPoint, EncodesSignIntegerAndMillionths) {
    // Byte 0 holds the sign as 0x80, bytes 1 to 3 the integer part and bytes 4 to 7 the
    // millionths, both big-endian. The magnitude is stored as it is, not as two's complement:
    // -100.2 gives 0x80, then 100 = 0x64, then 200000 = 0x030D40.
    const struct {
        double value;
        std::array<std::uint8_t, 8> bytes;
    } cases[] = {
        {1.5, {0x00, 0x00, 0x00, 0x01, 0x00, 0x07, 0xA1, 0x20}},
        {-1.5, {0x80, 0x00, 0x00, 0x01, 0x00, 0x07, 0xA1, 0x20}},
        {-100.2, {0x80, 0x00, 0x00, 0x64, 0x00, 0x03, 0x0D, 0x40}},
        {0.9999996, {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},  // rounds up into the integer part
        {70000.000001, {0x00, 0x01, 0x11, 0x70, 0x00, 0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(encodeSensorFixedPoint(c.value), c.bytes);
    }
}

TEST_F(SimulatorsOnTheLab, BuiltInSensorAnswersWellFormedPacketsOnly) {
    monitor->setHostPatch({255, 255, 255});
    BuiltInSensorSimulator simulator(readingsOf(instrument));
    HostEnd host(simulator.devicePath());

    // The length is given because the packet contains a zero byte, where a string built from the
    // pointer alone would end. The literal is split before ED because E and D are hex digits and
    // would be read as part of the escape.
    host.send(std::string("SC\x80\x01\x02\x00\x01\x93" "ED", 10));  // checksum off by one
    EXPECT_EQ(host.receive("", 200ms), "");
    // 0x92 is the XOR of the seven bytes before it, 0x53 and 0x43 for the letters included.
    host.send(std::string("SC\x80\x01\x02\x00\x01\x92" "ED", 10));
    // The binary reply has no line end to wait for. A run of 0x7F bytes stands in as text that is
    // not expected, so everything up to the silence is collected.
    const std::string reply = host.receive(std::string(28, '\x7f'), 300ms);
    ASSERT_EQ(reply.size(), 28U);
    EXPECT_EQ(reply.substr(0, 3), std::string("R\x80\x01", 3));
    const auto integerPart = [&](std::size_t offset) {
        const auto byteAt = [&](std::size_t at) {
            // Plain char may be signed; without the step through unsigned char, bytes from 0x80 up
            // would widen to huge values and spoil the shifts.
            return static_cast<unsigned>(static_cast<unsigned char>(reply[at]));
        };
        return (byteAt(offset + 1) << 16) | (byteAt(offset + 2) << 8) | byteAt(offset + 3);
    };
    const Xyz truth = monitor->emissionAt(description.instrument.position);
    // Only the whole part is compared, with a margin of one, because noise can carry the reading
    // across an integer boundary.
    EXPECT_NEAR(integerPart(12), std::floor(truth.Y), 1.0);
    EXPECT_EQ(simulator.receivedPackets().size(), 1U);
}

TEST_F(SimulatorsOnTheLab, CalibratorCountsWhatItsCorrectionTurnsIntoTheReading) {
    // A fixed reading instead of the noisy instrument lets the counts be compared exactly.
    KestCalibratorSimulator simulator([] { return std::optional<Xyz>(Xyz{1.0, 2.0, 3.0}); });
    KestCalibratorSimulator::Correction correction;
    // The inverse of this matrix has 100 on its diagonal, so an X of 1 becomes 100 before the
    // offset of 10 is added.
    correction.matrix = {0.01, 0, 0, 0, 0.01, 0, 0, 0, 0.01};
    correction.inputOffset = {10, 20, 30};
    simulator.setCorrection(correction);

    const std::uint8_t readSensor[43] = {0x31};
    simulator.receiveOutputReport(readSensor);
    const auto counts = simulator.nextInputReport(100ms);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ((*counts)[0], 0x32);
    // raw = M⁻¹ · XYZ + D: x = 110, y = 220, z = 330, sent as S1 = z, S2 = y, S3 = x, little-endian.
    const std::array<std::uint8_t, 8> expected{0, 0, 0x4A, 0x01, 220, 0, 110, 0};  // 330 = 0x014A
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), counts->begin() + 1));

    unsigned sum = 0;
    for (std::uint8_t byte : KestCalibratorSimulator::recordBytes(correction)) sum += byte;
    for (const int command : {0x51, 0x52, 0x54, 0x55}) {
        const std::uint8_t request[43] = {static_cast<std::uint8_t>(command)};
        simulator.receiveOutputReport(request);
    }
    std::optional<KestCalibratorSimulator::Report> last;
    // All four requests were sent before any answer is read, so the answers have to queue up in
    // order. Only the fourth, which carries the checksum, is kept.
    for (int part = 0; part < 4; ++part) last = simulator.nextInputReport(100ms);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ((*last)[0], 0x53);
    EXPECT_EQ((*last)[9], sum % 256) << "the checksum follows value 14";

    // Another EEPROM record changes what the EEPROM answers, not the counts.
    KestCalibratorSimulator::Correction stored = correction;
    // Values this large could not leave the counts unchanged if the EEPROM record took part in the
    // calculation.
    stored.matrix.fill(1e308);
    simulator.setEepromRecord(stored);
    simulator.receiveOutputReport(readSensor);
    const auto same = simulator.nextInputReport(100ms);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), same->begin() + 1));
    const std::uint8_t firstPart[43] = {0x51};
    simulator.receiveOutputReport(firstPart);
    const auto part = simulator.nextInputReport(100ms);
    ASSERT_TRUE(part.has_value());
    const std::array<std::uint8_t, 120> storedBytes = KestCalibratorSimulator::recordBytes(stored);
    // The first part carries the first 40 bytes of the record, after the report's leading byte.
    EXPECT_TRUE(std::equal(storedBytes.begin(), storedBytes.begin() + 40, part->begin() + 1));
}

TEST(KestCalibratorSimulatorButton, ReportsPressesOnlyWhileWatched) {
    KestCalibratorSimulator simulator([] { return std::optional<Xyz>(Xyz{}); });
    // This press comes before watching starts and has to be lost, not queued: the first report
    // after the start command is 0x03, not the button report.
    simulator.pressButton();
    EXPECT_FALSE(simulator.nextInputReport(20ms).has_value());
    const std::uint8_t startWatch[43] = {0x05};
    simulator.receiveOutputReport(startWatch);
    EXPECT_EQ(simulator.nextInputReport(20ms).value()[0], 0x03);
    simulator.pressButton();
    EXPECT_EQ(simulator.nextInputReport(20ms).value()[0], KestCalibratorSimulator::kButtonReport);
}

}  // namespace
}  // namespace lab::simulators
