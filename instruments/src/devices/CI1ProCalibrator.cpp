/*
 * Supplies the i1Pro framework's side of the shared spot calibrator as one constant profile: entry
 * points, class codes, status table, idle and emission modes, and log texts. The base class
 * receives it through the constructor, and the static mapping looks statuses up in the same table
 * without an object.
 */
#include "devices/CI1ProCalibrator.h"

#include <array>

#include "platform/kits/i1pro/I1Pro.h"

using metrova::devices::I1SpotProfile;
using metrova::devices::KitStatusCode;

namespace {

// Lists the same 26 statuses as the i1Pro3 table with this class's own answers, so 51 gives 290
// here and 555 there. The size must change along with the number of pairs.
constexpr std::array<KitStatusCode, 26> kI1ProKitStatuses{{
    {0, 279},  {1, 314},  {2, 315},  {10, 312}, {11, 292}, {12, 294}, {13, 300}, {14, 311}, {15, 299},
    {17, 310}, {18, 302}, {19, 313}, {51, 290}, {52, 295}, {53, 296}, {54, 297}, {60, 303}, {61, 304},
    {62, 305}, {63, 306}, {64, 307}, {65, 308}, {66, 309}, {67, 291}, {71, 298}, {72, 288},
}};

// Filled by position: the seven class codes are plain integers, and exchanging two of them would
// go unnoticed by the compiler.
const I1SpotProfile kI1ProProfile{
    {I1_GetDevices, I1_OpenDevice, I1_RegisterDeviceEventHandler, I1_GetOption, I1_SetOption, I1_Calibrate,
     I1_TriggerMeasurement, I1_GetTriStimulus, I1_CloseDevice},
    metrova::devices::onSpotDeviceEvent<11, 12>,
    {CI1ProCalibrator::kSuccess, CI1ProCalibrator::kNotOpen, CI1ProCalibrator::kAlreadyOpen,
     CI1ProCalibrator::kRefused, CI1ProCalibrator::kNotSupported, CI1ProCalibrator::kDeviceQueryFailed,
     CI1ProCalibrator::kSeveralInstruments},
    metrova::devices::KitErrorTable(kI1ProKitStatuses, 316),
    e_MODE_I1PRO_IDLE,
    e_MODE_I1PRO_EMISSION,
    {"CI1ProCalibrator::InitCalibrator Calling I1_GetDevices",
     "CI1ProCalibrator::InitCalibrator Calling I1_OpenDevice",
     "CI1ProCalibrator::RegisterDeviceMessageHandler Calling I1_RegisterDeviceEventHandler",
     "CI1ProCalibrator::GetDeviceInformation Calling I1_GetOption::I1_SERIAL_NUMBER",
     "CI1ProCalibrator::GetDeviceInformation Calling I1_GetOption::I1_HW_REVISION_KEY",
     "CI1ProCalibrator::GetDeviceInformation Calling I1_GetOption::I1_DEVICE_TYPE_KEY",
     "CI1ProCalibrator::GetValue->Measurement is triggering",
     "CI1ProCalibrator::GetValue->Measurement is triggered",
     "CI1ProCalibrator::GetValue->Read TriStimulus value",
     "CI1ProCalibrator::UnInitCalibrator I1_CloseDevice value",
     "CI1ProCalibrator::CalibrateCalibrator I1_SetOption::I1_MEASUREMENT_MODE",
     "CI1ProCalibrator::CalibrateCalibrator I1_Calibrate value",
     "CI1ProCalibrator::CalibrateCalibrator I1_SetOption::COLOR_SPACE_KEY"},
};

}  // namespace

// The profile has static storage, so it outlives calibrators created while the program runs.
CI1ProCalibrator::CI1ProCalibrator() : I1SpotCalibrator(kI1ProProfile) {}

int CI1ProCalibrator::mapKitStatus(int kitStatus) { return kI1ProProfile.kitErrors.map(kitStatus); }
