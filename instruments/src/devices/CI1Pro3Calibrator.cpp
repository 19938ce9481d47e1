/*
 * Sets up the shared spot-calibrator base for the i1Pro3 framework: one constant profile gathers
 * the framework's entry points, the class codes, the status table, the two measurement modes and
 * the log texts. The constructor hands that profile to the base, and the static status mapping
 * reads the same table, so both follow one set of codes.
 */
#include "devices/CI1Pro3Calibrator.h"

#include <array>

#include "platform/kits/i1pro/I1Pro3.h"

using metrova::devices::I1SpotProfile;
using metrova::devices::KitStatusCode;

namespace {

// The array size is part of the table: adding a pair without raising 26 does not compile, while
// removing one without lowering it leaves a zeroed pair at the end.
constexpr std::array<KitStatusCode, 26> kI1Pro3KitStatuses{{
    {0, 545},  {1, 579},  {2, 580},  {10, 577}, {11, 557}, {12, 559}, {13, 565}, {14, 576}, {15, 564},
    {17, 575}, {18, 567}, {19, 578}, {51, 555}, {52, 560}, {53, 561}, {54, 562}, {60, 568}, {61, 569},
    {62, 570}, {63, 571}, {64, 572}, {65, 573}, {66, 574}, {67, 556}, {71, 563}, {72, 553},
}};

// Entries are matched by position, so the class codes and log texts must keep their order; two
// swapped texts would still compile.
const I1SpotProfile kI1Pro3Profile{
    {I1PRO3_GetDevices, I1PRO3_OpenDevice, I1PRO3_RegisterDeviceEventHandler, I1PRO3_GetOption, I1PRO3_SetOption,
     I1PRO3_Calibrate, I1PRO3_TriggerMeasurement, I1PRO3_GetTriStimulus, I1PRO3_CloseDevice},
    metrova::devices::onSpotDeviceEvent<17, 18>,
    {CI1Pro3Calibrator::kSuccess, CI1Pro3Calibrator::kNotOpen, CI1Pro3Calibrator::kAlreadyOpen,
     CI1Pro3Calibrator::kRefused, CI1Pro3Calibrator::kNotSupported, CI1Pro3Calibrator::kDeviceQueryFailed,
     CI1Pro3Calibrator::kSeveralInstruments},
    metrova::devices::KitErrorTable(kI1Pro3KitStatuses, 581),
    e_MODE_I1PRO3_IDLE,
    e_MODE_I1PRO3_EMISSION,
    {"CI1Pro3Calibrator::InitCalibrator Calling I1Pro3_GetDevices",
     "CI1Pro3Calibrator::InitCalibrator Calling I1Pro3_OpenDevice",
     "CI1Pro3Calibrator::RegisterDeviceMessageHandler Calling I1PRO3_RegisterDeviceEventHandler",
     "CI1Pro3Calibrator::GetDeviceInformation Calling I1PRO3_GetOption::I1PRO3_SERIAL_NUMBER",
     "CI1Pro3Calibrator::GetDeviceInformation Calling I1PRO3_GetOption::I1_HW_REVISION_KEY",
     "CI1Pro3Calibrator::GetDeviceInformation Calling I1PRO3_GetOption::I1_DEVICE_TYPE_KEY",
     "CI1Pro3Calibrator::GetValue->Measurement is triggering",
     "CI1Pro3Calibrator::GetValue->Measurement is triggered",
     "CI1Pro3Calibrator::GetValue->Read TriStimulus value",
     "CI1Pro3Calibrator::UnInitCalibrator I1_CloseDevice value",
     "CI1Pro3Calibrator::CalibrateCalibrator I1Pro3_SetOption::I1Pro3_MEASUREMENT_MODE",
     "CI1Pro3Calibrator::CalibrateCalibrator I1Pro3_Calibrate value",
     "CI1Pro3Calibrator::CalibrateCalibrator I1Pro3_SetOption::COLOR_SPACE_KEY"},
};

}  // namespace

CI1Pro3Calibrator::CI1Pro3Calibrator() : I1SpotCalibrator(kI1Pro3Profile) {}

// Needs no instrument, as the table is a file constant; status 51, for instance, is paired with
// 555.
int CI1Pro3Calibrator::mapKitStatus(int kitStatus) { return kI1Pro3Profile.kitErrors.map(kitStatus); }
