/*
 * Implements the SDK-style CPanelink class by passing its calls to an IPanelinkBackend. A call
 * checks its arguments, takes m_mutex, requires an initialised connection and then hands over to
 * the backend, whose result code goes back to the caller. InitializeSDK must succeed before
 * properties, blocks or tables can be used; until then they return kPanelinkCommunicationError.
 * The public property, block and table calls share a few private helpers, which hold the checks
 * and the lock. The mutex stays locked during the backend call, so calls on one object run one at
 * a time, and a slow monitor delays the other threads.
 */
#include "platform/panelink/Panelink.h"

#include <utility>

using platform::panelink::BlockTransfer;
using platform::panelink::IPanelinkBackend;
using platform::panelink::TableRead;
using platform::panelink::TableRequest;

namespace {

// No monitor block comes near this; a larger length is a caller's fault.
constexpr std::uint64_t kLargestBlockBytes = std::uint64_t{1} << 24;

// A null list is accepted with a count of zero. The list is only checked for form; InitializeSDK
// does not pass it to the backend.
bool isValidOpcodeList(const std::uint32_t* opcodes, int opcodeCount) {
    return opcodeCount >= 0 && (opcodeCount == 0 || opcodes != nullptr);
}

}  // namespace

CPanelink::CPanelink() = default;

// A backend given here stays for the object's lifetime: m_bExplicitBackend keeps InitializeSDK
// from replacing it with the installed one.
CPanelink::CPanelink(std::shared_ptr<IPanelinkBackend> backend)
    : m_backend(std::move(backend)), m_bExplicitBackend(true) {}

CPanelink::~CPanelink() {
    std::lock_guard lock(m_mutex);
    // An object destroyed while initialised still gives up its connection.
    if (m_bIsInitialized && m_backend) m_backend->disconnect();
}

int CPanelink::DDCCISDKQuickInitialization(const char16_t* processName, std::uint32_t displayId,
                                           const std::uint32_t* opcodes, int opcodeCount,
                                           bool withoutOpcodeVerification, bool reserved, bool /*quick*/) {
    // The quick flag changes nothing; both ways in do the same work.
    return InitializeSDK(processName, displayId, opcodes, opcodeCount, withoutOpcodeVerification, reserved);
}

int CPanelink::InitializeSDK(const char16_t* /*processName*/, std::uint32_t displayId, const std::uint32_t* opcodes,
                             int opcodeCount, bool /*withoutOpcodeVerification*/, bool /*reserved*/) {
    // Checked before the lock and before any disconnect, so a bad list leaves an existing
    // connection as it was.
    if (!isValidOpcodeList(opcodes, opcodeCount)) return kPanelinkRefused;
    std::lock_guard lock(m_mutex);
    if (!m_bExplicitBackend) m_backend = platform::panelink::installedBackend();
    if (!m_backend) return kPanelinkCommunicationError;
    if (m_bIsInitialized) m_backend->disconnect();
    const int result = m_backend->connect(displayId);
    // A failed connect leaves the object uninitialised, even if it was connected before the call.
    m_bIsInitialized = (result == kPanelinkSuccess);
    return result;
}

int CPanelink::UnInitializeSDK(const char16_t* /*processName*/, std::uint32_t /*displayId*/) {
    std::lock_guard lock(m_mutex);
    // Without a connection this step is skipped and the call still reports success, so it can be
    // repeated.
    if (m_bIsInitialized && m_backend) m_backend->disconnect();
    m_bIsInitialized = false;
    return kPanelinkSuccess;
}

bool CPanelink::IsInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_bIsInitialized;
}

bool CPanelink::IsOrbelSupportedMonitor() {
    std::lock_guard lock(m_mutex);
    // Before initialisation the answer is false and the backend is not asked.
    return m_bIsInitialized && m_backend->isSupportedMonitor();
}

bool CPanelink::IsUSBDisplayLinkAlive(std::uint32_t displayId) {
    std::lock_guard lock(m_mutex);
    return m_bIsInitialized && m_backend->isControlLinkAlive(displayId);
}

int CPanelink::GetProperty(T_E_OPCODE opcode, std::uint16_t& current, std::uint16_t& maximum) {
    return readProperty(opcode, current, maximum, true);
}

int CPanelink::GetPropertyWithotOpcodeverification(T_E_OPCODE opcode, std::uint16_t& current,
                                                   std::uint16_t& maximum) {
    return readProperty(opcode, current, maximum, false);
}

int CPanelink::SetProperty(T_E_OPCODE opcode, std::uint16_t value) { return writeProperty(opcode, value, true); }

int CPanelink::SetPropertyWithoutOpcodeverification(T_E_OPCODE opcode, std::uint16_t value) {
    return writeProperty(opcode, value, false);
}

// Shared by both property reads; verify decides whether the backend is first asked if the monitor
// implements the register. An unimplemented one is refused without a read.
int CPanelink::readProperty(T_E_OPCODE opcode, std::uint16_t& current, std::uint16_t& maximum, bool verify) {
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    if (verify && !m_backend->implementsRegister(opcode)) return kPanelinkRefused;
    // Reads into locals, so a failed read leaves the caller's current and maximum untouched.
    std::uint16_t readCurrent = 0;
    std::uint16_t readMaximum = 0;
    const int result = m_backend->readRegister(opcode, readCurrent, readMaximum);
    if (result == kPanelinkSuccess) {
        current = readCurrent;
        maximum = readMaximum;
    }
    return result;
}

int CPanelink::writeProperty(T_E_OPCODE opcode, std::uint16_t value, bool verify) {
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    // The check comes before the write, so a refused register is never written by a verified call.
    // The unverified form goes straight to the backend.
    if (verify && !m_backend->implementsRegister(opcode)) return kPanelinkRefused;
    return m_backend->writeRegister(opcode, value);
}

// Common path of the block calls. The arguments are checked before the connection, so a bad block
// gives kPanelinkRefused even on an uninitialised object.
int CPanelink::sendBlock(BlockTransfer transfer, const void* data, std::uint64_t length, std::uint16_t selector,
                         int variant) {
    // Exactly 2^24 = 16777216 bytes still pass, one more is refused. A null pointer is accepted
    // for an empty block.
    if (length > kLargestBlockBytes || (length > 0 && data == nullptr)) return kPanelinkRefused;
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    // The block is viewed, not copied, so the caller's data must stay unchanged until the call
    // returns. The limit above lets the 64-bit length fit a 32-bit size_t.
    const std::span<const std::uint8_t> block(static_cast<const std::uint8_t*>(data),
                                              static_cast<std::size_t>(length));
    return m_backend->sendBlock(transfer, block, selector, variant);
}

// This call and the block calls below differ only in the BlockTransfer they name. That value
// decides how the block is labelled for the backend, so a wrong one would send good data under
// another meaning.
int CPanelink::SendLUTTable(const void* data, std::uint64_t length, std::uint16_t selector, int variant) {
    return sendBlock(BlockTransfer::LutTable, data, length, selector, variant);
}
int CPanelink::Send3DLUTData(const void* data, std::uint64_t length, std::uint16_t selector, int variant) {
    return sendBlock(BlockTransfer::ThreeDLutData, data, length, selector, variant);
}
int CPanelink::Send3DLUTSingleChannelData(const void* data, std::uint64_t length, std::uint16_t selector,
                                          int variant) {
    return sendBlock(BlockTransfer::ThreeDLutSingleChannelData, data, length, selector, variant);
}
int CPanelink::DrawRGBPattern(const void* data, std::uint64_t length, std::uint16_t selector, int variant) {
    return sendBlock(BlockTransfer::RgbPattern, data, length, selector, variant);
}
int CPanelink::Send8bitRGBColorPattern(const void* data, std::uint64_t length, std::uint16_t selector,
                                       int variant) {
    return sendBlock(BlockTransfer::EightBitPattern, data, length, selector, variant);
}
int CPanelink::Send10bitRGBColorPattern(const void* data, std::uint64_t length, std::uint16_t selector,
                                        int variant) {
    return sendBlock(BlockTransfer::TenBitPattern, data, length, selector, variant);
}
int CPanelink::SetPQPanelDetailedInformation(const void* data, std::uint64_t length, std::uint16_t selector,
                                             int variant) {
    return sendBlock(BlockTransfer::PqPanelInformation, data, length, selector, variant);
}
int CPanelink::SetHLGPanelDetailedInformation(const void* data, std::uint64_t length, std::uint16_t selector,
                                              int variant) {
    return sendBlock(BlockTransfer::HlgPanelInformation, data, length, selector, variant);
}
int CPanelink::SetPictureModePeakBrightness(const void* data, std::uint64_t length, std::uint16_t selector,
                                            int variant) {
    return sendBlock(BlockTransfer::PictureModePeakBrightness, data, length, selector, variant);
}
int CPanelink::Set1DLUTRegister(const void* data, std::uint64_t length, std::uint16_t selector, int variant) {
    return sendBlock(BlockTransfer::OneDLutRegister, data, length, selector, variant);
}
int CPanelink::SetPictureMode(const void* data, std::uint64_t length, std::uint16_t selector, int variant) {
    return sendBlock(BlockTransfer::PictureMode, data, length, selector, variant);
}
int CPanelink::SetPictureModeWithoutTarget(const void* data, std::uint64_t length, std::uint16_t selector,
                                           int variant) {
    return sendBlock(BlockTransfer::PictureModeWithoutTarget, data, length, selector, variant);
}

// Common path of the 16-bit table reads. On entry bytes is the room in the buffer, on success the
// number of bytes filled; after a failure it keeps its old value.
int CPanelink::readTable(const TableRequest& request, std::uint16_t* buffer, std::uint16_t& bytes) {
    if (buffer == nullptr && bytes > 0) return kPanelinkRefused;
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    // An odd last byte cannot hold a value and is left out: 7 bytes give room for 3 values.
    const std::span<std::uint16_t> values(buffer, bytes / 2u);
    std::size_t valueCount = 0;
    const int result = m_backend->readTable(request, values, valueCount);
    // The backend counts values and the caller counts bytes, so 4 values are reported as 8.
    if (result == kPanelinkSuccess) bytes = static_cast<std::uint16_t>(valueCount * 2u);
    return result;
}

int CPanelink::Get1DLUT(std::uint16_t start, std::uint16_t count, std::uint16_t pictureModeValue,
                        std::uint8_t lutKind, std::uint8_t channel, std::uint16_t* buffer, std::uint16_t& bytes) {
    // The values are matched by position, so their order must follow the fields of TableRequest:
    // table, start, count, picture mode value, kind, channel.
    TableRequest request{TableRead::OneDLut, start, count, pictureModeValue, lutKind, channel};
    return readTable(request, buffer, bytes);
}

int CPanelink::Get3DLUT(std::uint16_t start, std::uint16_t count, std::uint16_t pictureModeValue,
                        std::uint16_t kind, std::uint16_t* buffer, std::uint16_t& bytes) {
    TableRequest request{TableRead::ThreeDLut, start, count, pictureModeValue, kind};
    return readTable(request, buffer, bytes);
}

int CPanelink::GetToneMapping(std::uint16_t pictureModeValue, std::uint16_t tableKind, std::uint16_t clipPoint,
                              std::uint16_t* buffer, std::uint16_t& bytes) {
    // Fields are set by name here, because this read leaves out start and count, which come before
    // them.
    TableRequest request{TableRead::ToneMapping};
    request.pictureModeValue = pictureModeValue;
    request.kind = tableKind;
    request.clipPoint = clipPoint;
    return readTable(request, buffer, bytes);
}

int CPanelink::GetMatrix(std::uint16_t pictureModeValue, std::uint16_t* buffer, std::uint16_t& bytes) {
    TableRequest request{TableRead::Matrix};
    request.pictureModeValue = pictureModeValue;
    return readTable(request, buffer, bytes);
}

int CPanelink::GetRGBValueOfTargetPixel(std::uint16_t x, std::uint16_t y, std::uint16_t count,
                                        std::uint16_t* buffer, std::uint64_t size) {
    // size is in bytes and count in 16-bit values: 5 bytes hold 2 values, so a count of 3 is
    // refused before anything is sent.
    if (size / 2u < count) return kPanelinkRefused;
    TableRequest request{TableRead::TargetPixel};
    request.count = count;
    request.x = x;
    request.y = y;
    std::uint16_t bytes = static_cast<std::uint16_t>(count * 2u);
    return readTable(request, buffer, bytes);
}

// Unlike the table reads this one returns raw bytes, and length counts bytes both on entry and on
// return.
int CPanelink::GetXYZ(std::uint16_t start, std::uint16_t count, std::uint8_t* reply, std::int32_t& length) {
    // A negative length must be stopped here, since the cast to size_t below would turn it into an
    // enormous room.
    if (length < 0 || (reply == nullptr && length > 0)) return kPanelinkRefused;
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    std::size_t written = 0;
    const int result = m_backend->readReferenceSensor(
        start, count, std::span<std::uint8_t>(reply, static_cast<std::size_t>(length)), written);
    if (result == kPanelinkSuccess) length = static_cast<std::int32_t>(written);
    return result;
}

// length is the buffer's room on entry and the bytes written on success. The bytes are passed on
// as they come; no terminating zero is added here.
int CPanelink::GetSerialNumber(void* buffer, std::uint16_t& length) {
    if (buffer == nullptr && length > 0) return kPanelinkRefused;
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    std::size_t written = 0;
    const int result =
        m_backend->readSerialNumber(std::span<std::uint8_t>(static_cast<std::uint8_t*>(buffer), length), written);
    if (result == kPanelinkSuccess) length = static_cast<std::uint16_t>(written);
    return result;
}

int CPanelink::GetPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second) {
    std::lock_guard lock(m_mutex);
    if (!m_bIsInitialized) return kPanelinkCommunicationError;
    // The caller's variables go straight to the backend, without the locals that readProperty
    // uses, so their content after a failure is up to the backend.
    return m_backend->readPeakBrightness(pictureModeValue, peak, second);
}
