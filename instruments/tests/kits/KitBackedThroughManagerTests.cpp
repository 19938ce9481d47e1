/*
 * Drives each listed calibrator type through the device manager instead of its own class. The
 * fixture initializes the manager, a test selects the type with its mode, and then calibrates,
 * reads and closes through the manager's calls. Results are therefore the manager's general codes,
 * while the values come from the shared stepping instrument.
 */
#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/devices/SerialPortOverrides.h"
#include "manager/CColorimeterDeviceManager.h"

namespace {

struct Selection {
    eCalibratorType type;
    CalibratorMesurementMode mode;  // what the main program passes
};

// Every type served by a class that calls a vendor's kit.
const Selection kKitBackedTypes[] = {
    {e_CALIBRATOR_SPYDER5, e_MODE_GENERIC},          {e_CALIBRATOR_SPYDERX, e_MODE_GENERIC},
    {e_CALIBRATOR_SPYDERX2, e_MODE_GENERIC},         {e_CALIBRATOR_I1DISPLAY2, e_MODE_UNSPECIFIED},
    {e_CALIBRATOR_COLORMUNKI, e_MODE_GENERIC},       {e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC},
    {e_CALIBRATOR_I1D3L, e_MODE_GENERIC},            {e_CALIBRATOR_COLORCHECKER_STUDIO, e_MODE_GENERIC},
    {e_CALIBRATOR_I1PRO2, e_MODE_I1PRO_EMISSION},    {e_CALIBRATOR_CA210, e_MODE_GENERIC},
    {e_CALIBRATOR_GS1160B, e_MODE_GENERIC},          {e_CALIBRATOR_K10A, e_MODE_GENERIC},
    {e_CALIBRATOR_I1PRO3, e_MODE_I1PRO3_EMISSION},
};

class KitBackedThroughManager : public KitBench, public ::testing::WithParamInterface<Selection> {
protected:
    void SetUp() override { ASSERT_EQ(manager.InitializeDeviceManager(&context), metrova::kManagerSuccess); }
    int select() { return manager.SetActiveCalibrator(GetParam().type, GetParam().mode, 0, {}); }

    // The two instruments the kit reaches behind a USB serial port: a port that exists.
    platform::devices::ScopedSerialPortOverride k10Adapter{0x0403, 0x6001, "/dev/null"};
    // Both port overrides are installed for every type, so the fixture needs no case distinction.
    platform::devices::ScopedSerialPortOverride ca410Port{0x02AE, 0x03EA, "/dev/null"};
    int context = 0;
    CColorimeterDeviceManager manager;
};

// The type's number forms the test name, and the framework demands unique names, so a type may
// stand in the table once.
INSTANTIATE_TEST_SUITE_P(Types, KitBackedThroughManager, ::testing::ValuesIn(kKitBackedTypes),
                         [](const auto& selection) { return "Type" + std::to_string(selection.param.type); });

TEST_P(KitBackedThroughManager, WithoutAnInstrumentBehindTheKitsNothingIsSelected) {
    platform::kits::ScopedKitInstrument none{nullptr};
    EXPECT_EQ(select(), metrova::kManagerSelectionFailed);
    CalibratorOutputInformation output;
    EXPECT_NE(manager.ReadCalibratorValue(output), metrova::kManagerSuccess) << "nothing was selected";
    EXPECT_EQ(output.Y, 0.0);
}

TEST_P(KitBackedThroughManager, ReadingsAreTheInstrumentsAndClosingSucceeds) {
    ASSERT_EQ(select(), metrova::kManagerSuccess);
    EXPECT_TRUE(manager.IsCalibratorConnected(GetParam().type));
    // For this type the panel frequency is measured first, ahead of calibration and reading.
    if (GetParam().type == e_CALIBRATOR_GS1160B) {
        ASSERT_EQ(manager.MeasurePanelFreq(), metrova::kManagerFlickerMeasured);
    }
    // The comparison relies on the order of the enumeration: every listed type up to
    // e_CALIBRATOR_SPYDERX2 is expected to answer that calibration is not supported.
    EXPECT_EQ(manager.CalibrateCalibrator(),
              GetParam().type <= e_CALIBRATOR_SPYDERX2 ? metrova::kManagerNotSupported : metrova::kManagerSuccess);
    CalibratorOutputInformation output;
    ASSERT_EQ(manager.ReadCalibratorValue(output), metrova::kManagerSuccess);
    // The number is taken from the instrument's count after the reading, because earlier steps may
    // have measured too.
    EXPECT_NEAR(output.Y, SteppingInstrument::readingNumber(instrument->measurements()).Y, 1e-3);
    EXPECT_EQ(manager.UnInitCalibrator(), metrova::kManagerSuccess);
}

}  // namespace
