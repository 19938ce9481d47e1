/*
 * Swaps one simulated instrument for a second while the manager still has the first selected, then
 * runs Next and takes a reading to see which simulator answers. Both simulators share one readings
 * source, so the second one's measurement count, not the value read, tells them apart.
 */
#include "LabTestBench.h"

#include "../PrepTestKit.h"
#include "lab/simulators/CR100Simulator.h"
#include "screens/instrument_prep/InstrumentPreparation.h"
#include "screens/run/RunStepTable.h"

namespace {

constexpr std::uint16_t kCR100VendorId = 0x2799;
constexpr std::uint16_t kCR100ProductId = 0x0002;

}  // namespace

// A CR-100, which opens only the port it is given, is unplugged and plugged in
// again on another port: Next's re-selection opens it on the port of the
// user's selection, not on the one the manager used last.
TEST_F(Screens, PreparationLabReselectionOpensTheSelectedPort) {
    ASSERT_EQ(connect(), 0);
    auto readings = lab::simulators::readingsOf(
        std::make_shared<lab::VirtualInstrument>(lab->sharedMonitor(), lab->description().instrument));
    lab::simulators::CR100Simulator first(readings);
    port.emplace(kCR100VendorId, kCR100ProductId, first.devicePath());
    sCalibratorExtraInitValues extra;
    extra.strPortPath = first.devicePath();
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_CR100, e_MODE_GENERIC, extra), 0);

    first.dropLine();
    lab::simulators::CR100Simulator second(readings);
    // Emplacing destroys the first override before the new one is made, so the same id pair now
    // leads to the second simulator's path only.
    port.emplace(kCR100VendorId, kCR100ProductId, second.devicePath());
    const std::string selected = second.devicePath();

    app::prep::PreparationPorts ports = app::prep::managerPreparationPorts(
        managerSource(), [] { return std::int32_t{e_CALIBRATOR_CR100}; }, [] { return true; });
    // Only this port is replaced; the others stay as managerPreparationPorts made them.
    ports.setActiveCalibrator =
        app::prep::managerReselectionPort(managerSource(), [selected] { return std::optional<std::string>(selected); });
    std::vector<std::string> popUps;
    app::prep::PreparationScreen screen;
    screen.showErrorPopUp = [&popUps](const std::string& key) { popUps.push_back(key); };
    screen.post = prep_test::postToGui;
    app::prep::InstrumentPreparation preparation(app::prep::RunScreenKind::Calibration, ports, screen, {});
    int code = -1;
    preparation.next(app::run::kSubStatePlaceCalibrator, [&code](int finished) { code = finished; });
    // No settling wait comes before this check, so the callback must have run by the time next
    // returns; otherwise code is still -1.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(popUps.empty());

    CalibratorOutputInformation reading;
    // Exactly one measurement is expected on the second simulator, so the re-selection itself must
    // not take any.
    ASSERT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 0);
    EXPECT_EQ(second.measurementCount(), 1) << "the instrument answers on its new port";
}
