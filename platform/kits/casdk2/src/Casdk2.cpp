/*
 * Answers the kit's calls from a script and from the instrument that is installed in the program.
 * One CASDK2Connection holds the settings and readings; CASDK2Ca200 owns it together with the
 * kit's objects, which all point back to it. Nearly every call enters the script first, which may
 * end it with a status of its own, and goes on only while connected. A caller connects, sets a
 * display mode, calls Measure and then reads the values from the probe, whose getters return what
 * was stored last and measure nothing themselves.
 */
#include "platform/kits/casdk2/Casdk2.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>

#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"

using namespace platform::kits;

// What the connection and the instrument hold.
struct CASDK2Connection {
    // The objects are members of the CASDK2Ca200 that owns this connection, so these pointers own
    // nothing and stay valid as long as it lives.
    CASDK2Cas* cas = nullptr;
    CASDK2Ca* ca = nullptr;
    CASDK2Probes* probes = nullptr;
    CASDK2OutputProbes* outputProbes = nullptr;
    CASDK2Probe* probe = nullptr;
    CASDK2Memory* memory = nullptr;
    // Set by AutoConnect and SetConfiguration, cleared by AutoDisconnect and DisconnectAll. The
    // settings and readings below outlast a disconnect and are there again after the next connect.
    bool connected = false;
    std::string displayProbe = "P1";
    int syncMode = 0;
    double syncFrequency = 60.0;
    int averagingMode = 0;
    int brightnessUnit = 0;
    int displayMode = 0;
    int channel = 0;
    bool hasReading = false;
    // The values of the last successful Measure, 0 before the first. A failed Measure leaves them
    // as they were.
    double Lv = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double flickerJeita = 0.0;
    double flickerFma = 0.0;
};

namespace {

constexpr int kFlickerJeitaMode = 8;
constexpr int kFlickerFmaMode = 6;
constexpr int kXyzMode = 0;

// Enters the script and checks the connection: the error code, or nothing to go on.
std::optional<int> enter(const CASDK2Connection* connection, const char* operation, const std::string& arguments = {}) {
    // The script comes first, so it sees calls made while disconnected too, and its status wins
    // over CASDK2_ERR_NOT_CONNECTED.
    if (const auto status = script().enter(operation, arguments)) return *status;
    // A kit object that no CASDK2Ca200 has linked carries a null connection and answers the same
    // error. Past this check callers may use the connection without testing it.
    if (connection == nullptr || !connection->connected) return CASDK2_ERR_NOT_CONNECTED;
    return std::nullopt;
}

// Writes one of the kit's objects to the caller's pointer; an object the kit
// does not have is an invalid argument.
template <class Object>
int handOut(Object** destination, Object* object) {
    // On an error the caller's pointer keeps its former value.
    if (destination == nullptr || object == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *destination = object;
    return CASDK2_OK;
}

}  // namespace

// The common body of the probe's getters: the operation is the name the script sees, and the
// member pointer picks the field to read. A null destination is refused only after the script has
// been entered. Before any measurement the answer is 0 with CASDK2_OK.
int CASDK2Probe::value(const char* operation, double* value, double CASDK2Connection::*field) {
    if (const auto status = enter(m_pConnection, operation)) return *status;
    if (value == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *value = m_pConnection->*field;
    return CASDK2_OK;
}

// The parameter hides the method of the same name, hence this->value here and in the getters
// below.
int CASDK2Probe::get_Lv(double* value) { return this->value("CASDK2Probe::get_Lv", value, &CASDK2Connection::Lv); }
int CASDK2Probe::get_sx(double* value) { return this->value("CASDK2Probe::get_sx", value, &CASDK2Connection::sx); }
int CASDK2Probe::get_sy(double* value) { return this->value("CASDK2Probe::get_sy", value, &CASDK2Connection::sy); }
int CASDK2Probe::get_X(double* value) { return this->value("CASDK2Probe::get_X", value, &CASDK2Connection::X); }
int CASDK2Probe::get_Y(double* value) { return this->value("CASDK2Probe::get_Y", value, &CASDK2Connection::Y); }
int CASDK2Probe::get_Z(double* value) { return this->value("CASDK2Probe::get_Z", value, &CASDK2Connection::Z); }
int CASDK2Probe::get_FlckrJEITA(double* value) {
    return this->value("CASDK2Probe::get_FlckrJEITA", value, &CASDK2Connection::flickerJeita);
}
int CASDK2Probe::get_FlckrFMA(double* value) {
    return this->value("CASDK2Probe::get_FlckrFMA", value, &CASDK2Connection::flickerFma);
}

int CASDK2Probes::get_Item(int index, CASDK2Probe** probe) {
    if (const auto status = enter(m_pConnection, "CASDK2Probes::get_Item", arguments(index))) return *status;
    // Items count from 1 and there is a single probe: index 1 hands it out, while 0 or 2 becomes a
    // null object, which handOut turns into CASDK2_ERR_INVALID_ARGUMENT.
    return handOut(probe, index == 1 ? m_pConnection->probe : nullptr);
}

// Changes no state: the one probe is an output probe from the start, so get_Item finds it without
// this call.
int CASDK2OutputProbes::AddAll() {
    if (const auto status = enter(m_pConnection, "CASDK2OutputProbes::AddAll")) return *status;
    return CASDK2_OK;
}

int CASDK2OutputProbes::get_Item(int index, CASDK2Probe** probe) {
    if (const auto status = enter(m_pConnection, "CASDK2OutputProbes::get_Item", arguments(index))) return *status;
    return handOut(probe, index == 1 ? m_pConnection->probe : nullptr);
}

int CASDK2Memory::put_ChannelNO(int channel) {
    if (const auto status = enter(m_pConnection, "CASDK2Memory::put_ChannelNO", arguments(channel))) return *status;
    // Channels 0 to 99 are taken; -1 or 100 is refused and the former channel stays.
    if (channel < 0 || channel > 99) return CASDK2_ERR_INVALID_ARGUMENT;
    m_pConnection->channel = channel;
    return CASDK2_OK;
}

int CASDK2Ca::CalZero() {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::CalZero")) return *status;
    // The instrument is looked up at each call and not kept by the connection, so it can be
    // missing even while connected.
    const auto instrument = installedInstrument();
    if (!instrument) return CASDK2_ERR_NO_INSTRUMENT;
    return instrument->calibrate() ? CASDK2_OK : CASDK2_ERR_CALIBRATION_FAILED;
}

int CASDK2Ca::put_DisplayProbe(const std::string& probe) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::put_DisplayProbe", probe)) return *status;
    // Only the one probe's name is accepted, so displayProbe never differs from its starting value
    // "P1".
    if (probe != "P1") return CASDK2_ERR_INVALID_ARGUMENT;
    m_pConnection->displayProbe = probe;
    return CASDK2_OK;
}

int CASDK2Ca::put_SyncMode(int mode, double frequency) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::put_SyncMode", arguments(mode, frequency))) return *status;
    // Neither value is checked for its range; get_SyncMode gives both back as they were put.
    m_pConnection->syncMode = mode;
    m_pConnection->syncFrequency = frequency;
    return CASDK2_OK;
}

int CASDK2Ca::put_AveragingMode(int mode) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::put_AveragingMode", arguments(mode))) return *status;
    m_pConnection->averagingMode = mode;
    return CASDK2_OK;
}

int CASDK2Ca::put_BrightnessUnit(int unit) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::put_BrightnessUnit", arguments(unit))) return *status;
    m_pConnection->brightnessUnit = unit;
    return CASDK2_OK;
}

int CASDK2Ca::get_PortID(char (&portId)[40]) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_PortID")) return *status;
    // The port is the same whatever SetConfiguration was given. The array reference fixes the size
    // at 40: strncpy writes "USB" and fills up to the 39th character with zeros, and the next line
    // ends the last one.
    std::strncpy(portId, "USB", sizeof portId - 1);
    portId[sizeof portId - 1] = '\0';
    return CASDK2_OK;
}

int CASDK2Ca::get_DisplayProbe(std::string* probe) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_DisplayProbe")) return *status;
    if (probe == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *probe = m_pConnection->displayProbe;
    return CASDK2_OK;
}

int CASDK2Ca::get_SyncMode(int* mode, double* frequency) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_SyncMode")) return *status;
    // Both pointers are required: if one is null, the other is not written either.
    if (mode == nullptr || frequency == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *mode = m_pConnection->syncMode;
    *frequency = m_pConnection->syncFrequency;
    return CASDK2_OK;
}

int CASDK2Ca::get_AveragingMode(int* mode) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_AveragingMode")) return *status;
    if (mode == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *mode = m_pConnection->averagingMode;
    return CASDK2_OK;
}

int CASDK2Ca::put_DisplayMode(int mode) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::put_DisplayMode", arguments(mode))) return *status;
    // Any mode is stored; one that Measure does not know, such as 3, fails only there, with
    // CASDK2_ERR_INVALID_ARGUMENT.
    m_pConnection->displayMode = mode;
    return CASDK2_OK;
}

// The virtual display does not flicker: its flicker values are 0.
int CASDK2Ca::Measure() {
    // The mode is read for the script before enter has checked the connection, so a null
    // connection has to be caught here and is passed on as -1.
    if (const auto status = enter(m_pConnection, "CASDK2Ca::Measure", arguments(m_pConnection ? m_pConnection->displayMode : -1))) {
        return *status;
    }
    // The flicker modes return before the instrument is looked up: they succeed without one and
    // leave the XYZ, Lv and x, y values of an earlier measurement in place.
    if (m_pConnection->displayMode == kFlickerJeitaMode) {
        m_pConnection->flickerJeita = 0.0;
        return CASDK2_OK;
    }
    if (m_pConnection->displayMode == kFlickerFmaMode) {
        m_pConnection->flickerFma = 0.0;
        return CASDK2_OK;
    }
    if (m_pConnection->displayMode != kXyzMode) return CASDK2_ERR_INVALID_ARGUMENT;
    const auto instrument = installedInstrument();
    if (!instrument) return CASDK2_ERR_NO_INSTRUMENT;
    const std::optional<KitXyz> reading = instrument->measure();
    // Nothing has been stored up to here, so after a failure the getters still return the previous
    // reading.
    if (!reading) return CASDK2_ERR_MEASUREMENT_FAILED;
    CASDK2Connection& connection = *m_pConnection;
    connection.X = reading->X;
    connection.Y = reading->Y;
    connection.Z = reading->Z;
    // Luminance is the Y of the reading, so get_Lv and get_Y return the same number;
    // brightnessUnit does not change it.
    connection.Lv = reading->Y;
    const double sum = reading->X + reading->Y + reading->Z;
    // Chromaticity is each value's share of the sum: X 30, Y 40, Z 30 add up to 100 and give x 0.3
    // and y 0.4. A black reading adds up to 0 and gets 0 for both, which avoids the division by
    // zero.
    connection.sx = sum > 0.0 ? reading->X / sum : 0.0;
    connection.sy = sum > 0.0 ? reading->Y / sum : 0.0;
    return CASDK2_OK;
}

int CASDK2Ca::get_Probes(CASDK2Probes** probes) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_Probes")) return *status;
    return handOut(probes, m_pConnection->probes);
}

int CASDK2Ca::get_OutputProbes(CASDK2OutputProbes** probes) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_OutputProbes")) return *status;
    return handOut(probes, m_pConnection->outputProbes);
}

int CASDK2Ca::get_Memory(CASDK2Memory** memory) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_Memory")) return *status;
    return handOut(memory, m_pConnection->memory);
}

int CASDK2Ca::get_SingleProbe(CASDK2Probe** probe) {
    if (const auto status = enter(m_pConnection, "CASDK2Ca::get_SingleProbe")) return *status;
    return handOut(probe, m_pConnection->probe);
}

int CASDK2Cas::get_Item(int index, CASDK2Ca** ca) {
    if (const auto status = enter(m_pConnection, "CASDK2Cas::get_Item", arguments(index))) return *status;
    // As with the probes, index 1 is the only instrument, even when the script attaches more than
    // one.
    return handOut(ca, index == 1 ? m_pConnection->ca : nullptr);
}

// Links both ways: the connection learns the address of each kit object, and each object gets the
// connection. The addresses stay right because the class can be neither copied nor moved. A new
// kit object needs an entry in both places, or its calls answer CASDK2_ERR_NOT_CONNECTED.
CASDK2Ca200::CASDK2Ca200() : m_connection(std::make_unique<CASDK2Connection>()) {
    m_connection->cas = &m_cas;
    m_connection->ca = &m_ca;
    m_connection->probes = &m_probes;
    m_connection->outputProbes = &m_outputProbes;
    m_connection->probe = &m_probe;
    m_connection->memory = &m_memory;
    for (CASDK2Connection** link : {&m_cas.m_pConnection, &m_ca.m_pConnection, &m_probes.m_pConnection,
                                    &m_outputProbes.m_pConnection, &m_probe.m_pConnection, &m_memory.m_pConnection}) {
        *link = m_connection.get();
    }
}

// Defined here because the unique_ptr needs the complete CASDK2Connection to delete it, and the
// header only declares that type.
CASDK2Ca200::~CASDK2Ca200() = default;

int CASDK2Ca200::AutoConnect() {
    // Enters the script directly: the connection check in enter would refuse the very call that
    // makes the connection.
    if (const auto status = script().enter("CASDK2Ca200::AutoConnect")) return *status;
    if (attachedInstruments("CA410") == 0) return CASDK2_ERR_NO_INSTRUMENT;
    m_connection->connected = true;
    return CASDK2_OK;
}

int CASDK2Ca200::SetConfiguration(int instrument, const std::string& port, int protocol, int baudRate,
                                  int flowControl) {
    // The settings are passed to the script but not kept; apart from that the call connects just
    // as AutoConnect does.
    if (const auto status = script().enter("CASDK2Ca200::SetConfiguration",
                                           arguments(instrument, port, protocol, baudRate, flowControl))) {
        return *status;
    }
    if (attachedInstruments("CA410") == 0) return CASDK2_ERR_NO_INSTRUMENT;
    m_connection->connected = true;
    return CASDK2_OK;
}

int CASDK2Ca200::get_Cas(CASDK2Cas** cas) {
    if (const auto status = enter(m_connection.get(), "CASDK2Ca200::get_Cas")) return *status;
    if (cas == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *cas = &m_cas;
    return CASDK2_OK;
}

int CASDK2Ca200::get_SingleCa(CASDK2Ca** ca) {
    if (const auto status = enter(m_connection.get(), "CASDK2Ca200::get_SingleCa")) return *status;
    // The number of attached instruments is asked for again here, so it may have dropped to 0
    // since connecting. The answer is then a null pointer with CASDK2_OK, and callers must test
    // the pointer as well as the code.
    if (ca == nullptr) return CASDK2_ERR_INVALID_ARGUMENT;
    *ca = attachedInstruments("CA410") > 0 ? &m_ca : nullptr;
    return CASDK2_OK;
}

int CASDK2Ca200::AutoDisconnect() {
    if (const auto status = enter(m_connection.get(), "CASDK2Ca200::AutoDisconnect")) return *status;
    // Pointers handed out earlier stay valid, but their calls answer CASDK2_ERR_NOT_CONNECTED
    // until the next connect. A second disconnect answers the same, as enter finds the connection
    // closed.
    m_connection->connected = false;
    return CASDK2_OK;
}

int CASDK2Ca200::DisconnectAll() {
    if (const auto status = enter(m_connection.get(), "CASDK2Ca200::DisconnectAll")) return *status;
    m_connection->connected = false;
    return CASDK2_OK;
}

int CASDK2_GetLocalizedErrorMsgFromErrorCode(int errorCode, wchar_t* buffer, int length) {
    // Needs neither the script nor a connection, so the text can be had after a failed connect.
    // Refusing a length of 0 or less also keeps the subtraction below from wrapping around.
    if (buffer == nullptr || length <= 0) return CASDK2_ERR_INVALID_ARGUMENT;
    const wchar_t* text = L"Unknown error";
    switch (errorCode) {
    case CASDK2_OK: text = L"No error"; break;
    case CASDK2_ERR_NOT_CONNECTED: text = L"The instrument is not connected"; break;
    case CASDK2_ERR_NO_INSTRUMENT: text = L"No instrument was found"; break;
    case CASDK2_ERR_INVALID_ARGUMENT: text = L"Invalid argument"; break;
    case CASDK2_ERR_MEASUREMENT_FAILED: text = L"The measurement failed"; break;
    case CASDK2_ERR_CALIBRATION_FAILED: text = L"The zero calibration failed"; break;
    default: break;
    }
    // One place is kept for the terminator: a length of 5 cuts "No error" to "No e", and a length
    // of 1 gives an empty text. A shortened text still counts as success.
    const std::size_t copied = std::min(std::wcslen(text), static_cast<std::size_t>(length) - 1);
    std::wmemcpy(buffer, text, copied);
    buffer[copied] = L'\0';
    return CASDK2_OK;
}
