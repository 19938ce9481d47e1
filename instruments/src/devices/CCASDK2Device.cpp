/*
 * Drives a Konica Minolta CA-410 through the CASDK2 kit: connecting, setting up, measuring and
 * logging what the kit reports. InitCalibrator first looks for the USB serial port, then runs
 * connect and setUp, and marks the object connected only when both succeed. connect fills the raw
 * kit pointers that setUp and measure work through, and disconnect clears them again. Kit steps
 * run as a chain in which the first code other than CASDK2_OK skips the rest, so one check at the
 * end reports the step that failed. The methods take no lock of their own.
 */
#include "devices/CCASDK2Device.h"

#include <cwchar>

#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "platform/kits/casdk2/Casdk2.h"
#include "devices/IdentificationPattern.h"

namespace {

constexpr int kErrorTextLength = 100;
constexpr int kXyzDisplayMode = 0;
constexpr int kJeitaFlickerDisplayMode = 8;
constexpr int kFmaFlickerDisplayMode = 6;

// The kit's wide text as a log line (characters outside ASCII become '?').
std::string narrowed(const wchar_t* text) {
    // Where wchar_t is signed, the test for zero or above keeps negative values from passing as
    // ASCII. For example, "Gerät" becomes "Ger?t".
    std::string result;
    for (; *text != L'\0'; ++text) result += *text >= 0 && *text < 128 ? static_cast<char>(*text) : '?';
    return result;
}

}  // namespace

CCASDK2Device::CCASDK2Device() = default;

// A connection still held is closed, so that the kit's connection never outlives the object.
CCASDK2Device::~CCASDK2Device() {
    if (m_connection) disconnect();
}

void CCASDK2Device::reportKitError(int code) {
    m_nLastKitError = code;
    wchar_t text[kErrorTextLength] = {};
    CASDK2_GetLocalizedErrorMsgFromErrorCode(code, text, kErrorTextLength);
    // narrowed reads up to the first null, so this forced terminator limits the text to 99
    // characters even if the kit fills the whole buffer.
    text[kErrorTextLength - 1] = L'\0';
    platform::log::plain("[%d] %s", code, narrowed(text).c_str());
}

// A connection made before (an InitCalibrator on a connected instrument) is closed first.
int CCASDK2Device::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                                  sCalibratorExtraInitValues) {
    // The lookup is only a check, since AutoConnect takes no path. When the port is missing, the
    // call returns before it touches a connection that already exists, so m_bConnected and the kit
    // pointers keep their state.
    const metrova::transport::PortLookup port = metrova::transport::findComPort(kSerialPort);
    if (port.code != kPortFound) return kInitFailed;
    m_strPortPath = port.path;
    if (m_connection) {
        disconnect();
        m_bConnected = false;
    }
    // setUp runs only after connect has succeeded. If AutoConnect itself failed, m_connection is
    // already empty and the disconnect below returns at once.
    if (connect() != kSuccess || setUp() != kSuccess) {
        disconnect();  // nothing of a failed initialisation stays connected
        return kInitFailed;
    }
    m_bConnected = true;
    return kSuccess;
}

// Walks from the connection to the single instrument, then to its probes and its memory. A failure
// after AutoConnect leaves m_connection set, so the caller has to call disconnect, as
// InitCalibrator does.
int CCASDK2Device::connect() {
    m_connection = std::make_unique<CASDK2Ca200>();
    m_pInstruments = nullptr;
    m_pInstrument = nullptr;
    int code = m_connection->AutoConnect();
    if (code != CASDK2_OK) {
        m_connection.reset();  // nothing was connected, so there is nothing to disconnect
        reportKitError(code);
        return kStepFailed;
    }
    code = m_connection->get_Cas(&m_pInstruments);
    if (code == CASDK2_OK) code = m_connection->get_SingleCa(&m_pInstrument);
    if (code == CASDK2_OK && m_pInstrument == nullptr) return kSuccess;  // no instrument: the set-up says so
    if (code == CASDK2_OK) code = m_pInstrument->get_Probes(&m_pProbes);
    if (code == CASDK2_OK) code = m_pInstrument->get_OutputProbes(&m_pOutputProbes);
    if (code == CASDK2_OK) code = m_pInstrument->get_Memory(&m_pMemory);
    if (code == CASDK2_OK) code = m_pInstrument->get_SingleProbe(&m_pProbe);
    if (code != CASDK2_OK) {
        reportKitError(code);
        return kStepFailed;
    }
    m_bAutoConnected = true;
    return kSuccess;
}

// Zero calibration comes first, then the probe, synchronisation, averaging and brightness
// settings. Most of them are read back for the log, which therefore shows what the kit reports and
// not merely what was asked for; the values are not compared.
int CCASDK2Device::setUp() {
    if (m_pInstrument == nullptr) return kStepFailed;
    CASDK2Ca& instrument = *m_pInstrument;
    int code = instrument.CalZero();
    if (code == CASDK2_OK) code = instrument.put_DisplayProbe("P1");
    if (code == CASDK2_OK) code = instrument.put_SyncMode(4, 60.0);
    if (code == CASDK2_OK) code = instrument.put_AveragingMode(1);
    if (code == CASDK2_OK) code = instrument.put_BrightnessUnit(1);
    char portId[40] = {};
    std::string displayProbe;
    int syncMode = 0;
    double syncFrequency = 0.0;
    int averagingMode = 0;
    if (code == CASDK2_OK) code = instrument.get_PortID(portId);
    if (code == CASDK2_OK) code = instrument.get_DisplayProbe(&displayProbe);
    if (code == CASDK2_OK) code = instrument.get_SyncMode(&syncMode, &syncFrequency);
    if (code == CASDK2_OK) code = instrument.get_AveragingMode(&averagingMode);
    if (code != CASDK2_OK) {
        reportKitError(code);
        return kStepFailed;
    }
    portId[sizeof portId - 1] = '\0';
    platform::log::plain("PortID:%s DisplayProbe:%s", portId, displayProbe.c_str());
    platform::log::plain("SyncMode:%d,Syncfreq:%f MeasurementSpeed:%d", syncMode, syncFrequency, averagingMode);
    return kSuccess;
}

// Measures three times, because each display mode needs its own Measure: XYZ, then JEITA flicker,
// then FMA flicker. The output is written only after the whole chain has succeeded, so a flicker
// failure also discards a good XYZ reading. Luminance, chromaticity and flicker go to the log
// only.
int CCASDK2Device::measure(CalibratorOutputInformation& output) {
    // These pointers are null before the first connection and after disconnect, which is how
    // GetValue fails without testing m_bConnected.
    if (m_pMemory == nullptr || m_pInstrument == nullptr || m_pProbe == nullptr) return kStepFailed;
    if (const int code = m_pMemory->put_ChannelNO(1); code != CASDK2_OK) {
        reportKitError(code);
        return kStepFailed;
    }
    CASDK2Ca& instrument = *m_pInstrument;
    CASDK2Probe& probe = *m_pProbe;
    double Lv = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double jeita = 0.0;
    double fma = 0.0;
    // The mode has to be set on every call, because a completed measurement leaves the instrument
    // in the FMA flicker mode.
    int code = instrument.put_DisplayMode(kXyzDisplayMode);
    if (code == CASDK2_OK) code = instrument.Measure();
    if (code == CASDK2_OK) code = probe.get_Lv(&Lv);
    if (code == CASDK2_OK) code = probe.get_sx(&sx);
    if (code == CASDK2_OK) code = probe.get_sy(&sy);
    if (code == CASDK2_OK) code = probe.get_X(&X);
    if (code == CASDK2_OK) code = probe.get_Y(&Y);
    if (code == CASDK2_OK) code = probe.get_Z(&Z);
    if (code == CASDK2_OK) code = instrument.put_DisplayMode(kJeitaFlickerDisplayMode);
    if (code == CASDK2_OK) code = instrument.Measure();
    if (code == CASDK2_OK) code = probe.get_FlckrJEITA(&jeita);
    if (code == CASDK2_OK) code = instrument.put_DisplayMode(kFmaFlickerDisplayMode);
    if (code == CASDK2_OK) code = instrument.Measure();
    if (code == CASDK2_OK) code = probe.get_FlckrFMA(&fma);
    if (code != CASDK2_OK) {
        reportKitError(code);
        return kMeasurementFailed;
    }
    output.X = X;
    output.Y = Y;
    output.Z = Z;
    platform::log::plain("CA2DEVICE_> Lv:%f x:%f y:%f ## X:%f Y:%f Z:%f ## JEITA:%fFMA:%f", Lv, sx, sy, X, Y, Z, jeita,
                         fma);
    return kSuccess;
}

// Drops the connection whatever the kit answers, so the object is ready for a new connect even
// after an error. With nothing connected it succeeds. Clearing m_bConnected is left to the
// callers.
int CCASDK2Device::disconnect() {
    if (!m_connection) return kSuccess;
    const int code = m_bAutoConnected ? m_connection->AutoDisconnect() : m_connection->DisconnectAll();
    m_connection.reset();
    // These pointers were obtained through the connection just destroyed; left set, they would
    // pass the null checks in setUp and measure.
    m_pInstruments = nullptr;
    m_pInstrument = nullptr;
    m_pProbes = nullptr;
    m_pOutputProbes = nullptr;
    m_pProbe = nullptr;
    m_pMemory = nullptr;
    if (code != CASDK2_OK) {
        reportKitError(code);
        return kStepFailed;
    }
    return kSuccess;
}

int CCASDK2Device::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bConnected) return kNotConnected;
    metrova::devices::copyIdentification(m_information, information);
    return kSuccess;
}

int CCASDK2Device::GetValue(CalibratorOutputInformation& output) {
    // Each failure of measure becomes kMeasurementFailed, a missing connection included. If the
    // kit reported an error, its code is in lastKitError.
    return measure(output) == kSuccess ? kSuccess : kMeasurementFailed;
}

int CCASDK2Device::IsActive() { return m_bConnected ? kSuccess : kStepFailed; }

int CCASDK2Device::UnInitCalibrator() {
    if (!m_bConnected) return kNotConnected;
    // The result is dropped on purpose of the return code: a kit error is logged inside
    // disconnect, and closing still answers kSuccess.
    disconnect();
    m_bConnected = false;
    return kSuccess;
}

int CCASDK2Device::CalibrateCalibrator() { return kSuccess; }
int CCASDK2Device::ReservedOperation() { return kSuccess; }
int CCASDK2Device::DisableButtonEvents(eCalibratorType) { return kSuccess; }
int CCASDK2Device::SetLEDControl(int) { return connectedOr(kSuccess); }
int CCASDK2Device::SetAmbientLightControlReg(int) { return connectedOr(kSuccess); }
int CCASDK2Device::ReadAmbientLightLevel(std::string&) { return connectedOr(kSuccess); }
int CCASDK2Device::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return connectedOr(kSuccess); }
int CCASDK2Device::ReadDiffuserPosition(int, std::uint16_t*) { return connectedOr(kDiffuserWhileConnected); }

int CCASDK2Device::SetMeasurementTime(float seconds) {
    // Stored before the connection is checked, so the value is kept even when the answer is
    // kNotConnected. If the conversion yields nothing, the earlier value stays.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return connectedOr(kSuccess);
}
