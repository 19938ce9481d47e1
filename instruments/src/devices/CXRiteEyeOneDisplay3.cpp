/*
 * Takes display and ambient readings from an i1Display3 by giving the shared Display3Calibrator
 * the i1d3 kit's functions and this class's result codes. The base opens, closes and calibrates
 * the device, while the methods here work on its handle and answer kNotOpen until InitCalibrator
 * has succeeded. The mode set at open, or later through SetAmbientLightControlReg, decides which
 * reading GetValue takes.
 */
#include "devices/CXRiteEyeOneDisplay3.h"

#include <array>

#include "platform/kits/i1d3/I1d3.h"

using metrova::devices::Display3Profile;
using metrova::devices::KitStatusCode;

namespace {

// Pairs a kit status with a class code. Both -510 and -512 give 189, so a caller cannot tell those
// two apart.
constexpr std::array<KitStatusCode, 44> kEyeOneDisplay3KitStatuses{{
    {-100, 181}, {-101, 182}, {-102, 183}, {-504, 184}, {-505, 185}, {-508, 186}, {-509, 187}, {-510, 189},
    {-512, 189}, {-513, 190}, {-517, 191}, {-519, 192}, {-520, 193}, {-521, 194}, {-522, 195}, {-523, 196},
    {-600, 197}, {-601, 198}, {-602, 199}, {-603, 200}, {-604, 201}, {-605, 202}, {-606, 203}, {-700, 204},
    {-701, 205}, {-702, 206}, {-703, 207}, {-704, 208}, {-705, 209}, {-706, 210}, {-707, 211}, {-708, 212},
    {-709, 213}, {-710, 214}, {-711, 215}, {-712, 216}, {-713, 217}, {-714, 218}, {16, 219},   {80, 220},
    {81, 221},   {96, 222},   {128, 223},  {129, 224},
}};

// The initialisers are positional and must follow the member order of Display3KitCalls and
// Display3Codes. Several calls share a signature and the codes are all int, so a swapped pair,
// such as open and close, would still compile. The base keeps a reference to this object, so it
// must outlive the calibrators.
const Display3Profile kEyeOneDisplay3Profile{
    {i1d3Initialize, i1d3Destroy, i1d3GetToolkitVersion, i1d3GetNumberOfDevices, i1d3GetDeviceHandle, i1d3DeviceOpen,
     i1d3DeviceClose, i1d3GetCalibrationList, i1d3GetCalibration, i1d3SetCalibration, i1d3GetSerialNumber},
    {CXRiteEyeOneDisplay3::kSuccess, CXRiteEyeOneDisplay3::kNotOpen, CXRiteEyeOneDisplay3::kAlreadyOpen,
     CXRiteEyeOneDisplay3::kNoDevice, CXRiteEyeOneDisplay3::kModeRefused, CXRiteEyeOneDisplay3::kNotSupported,
     CXRiteEyeOneDisplay3::kPanelTypeRefused},
    metrova::devices::KitErrorTable(kEyeOneDisplay3KitStatuses, CXRiteEyeOneDisplay3::kSuccess),
    e_CALIBRATOR_I1DISPLAY_PRO,
};

}  // namespace

CXRiteEyeOneDisplay3::CXRiteEyeOneDisplay3(std::filesystem::path supportBase)
    : Display3Calibrator(kEyeOneDisplay3Profile, std::move(supportBase)) {}

int CXRiteEyeOneDisplay3::mapKitStatus(int kitStatus) { return kEyeOneDisplay3Profile.kitErrors.map(kitStatus); }

void CXRiteEyeOneDisplay3::useSupportPath(const std::string& path) { i1d3SetSupportFilePath(device(), path.c_str()); }

int CXRiteEyeOneDisplay3::GetValue(CalibratorOutputInformation& output) {
    if (!isOpen()) return kNotOpen;
    // An ambient reading stays in m_ambientResult, and output is left as the caller passed it.
    if (mode() == e_MODE_DISPLAY3_AMBIENT) {
        const int status = i1d3MeasureAmbient(device(), &m_ambientResult);
        recordStatus(status);
        return mapped(status);
    }
    if (mode() != e_MODE_DISPLAY3_DISPLAY) return kSuccess;
    // Both times are sent again before a display reading, so a value stored by SetMeasurementTime
    // takes effect here.
    i1d3SetIntegrationTime(device(), m_integrationTime);
    i1d3SetTargetLCDTime(device(), m_targetLcdTime);
    m_nKitMeasurementMode = 1;
    i1d3SetMeasurementMode(device(), m_nKitMeasurementMode);
    int status = i1d3Measure(device(), m_nMeasurementParameter, m_nKitMeasurementMode, &m_measurementResult);
    // X, Y and Z come from this second call, which runs only after a good measurement, so status
    // keeps the first failure.
    if (status == i1d3Success) status = i1d3GetLastMeasurement(device(), 1, 1, m_lastMeasurement);
    recordStatus(status);
    if (status != i1d3Success) {
        output = CalibratorOutputInformation{};
        return mapped(status);
    }
    output.X = m_lastMeasurement[0];
    output.Y = m_lastMeasurement[1];
    output.Z = m_lastMeasurement[2];
    return kSuccess;
}

// 4 and 5 choose the LED index and control mode (1, 3); any other value index 3, mode 0.
int CXRiteEyeOneDisplay3::SetLEDControl(int value) {
    if (!isOpen()) return kNotOpen;
    m_nLedIndex = value == 4 || value == 5 ? value : 3;
    m_nLedControlMode = value == 4 ? 1 : value == 5 ? 3 : 0;
    const int status =
        i1d3SetLEDControl(device(), m_nLedControlMode, m_nLedCount, m_ledDurations[0], m_ledDurations[1]);
    recordStatus(status);
    return status != i1d3Success ? mapped(status) : kSuccess;
}

// 1 measures the display, 0 ambient light; other values keep the mode.
int CXRiteEyeOneDisplay3::SetAmbientLightControlReg(int value) {
    if (!isOpen()) return kNotOpen;
    m_nAmbientControl = value;
    // No kit call is made here; the next GetValue follows the new mode without a reopen.
    if (value == 1) setMode(e_MODE_DISPLAY3_DISPLAY);
    if (value == 0) setMode(e_MODE_DISPLAY3_AMBIENT);
    return kSuccess;
}

int CXRiteEyeOneDisplay3::SetMeasurementTime(float seconds) {
    if (!isOpen()) return kNotOpen;
    m_integrationTime = seconds;
    return kSuccess;
}

// Kit value 1 is position 1, 0 position 2, anything else position 3.
int CXRiteEyeOneDisplay3::ReadDiffuserPosition(int, std::uint16_t* position) {
    if (!isOpen()) return kNotOpen;
    unsigned char diffuser = 0;
    const int status = i1d3ReadDiffuserPosition(device(), &diffuser);
    recordStatus(status);
    // A failed read also reports position 3, so the return code is what separates it from a real
    // third position.
    std::uint16_t reported = 3;
    if (status == i1d3Success && diffuser == 1) reported = 1;
    if (status == i1d3Success && diffuser == 0) reported = 2;
    if (position != nullptr) *position = reported;
    return status != i1d3Success ? kDiffuserReadFailed : kSuccess;
}
