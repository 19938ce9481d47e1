// The engine callbacks that write blocks into the monitor and read tables back,
// and the DDC/CI register pair. Each is a guard, one SDK call, an optional log
// line and the mapping of the SDK's answer.
#include <limits>

#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lumivane::manager {
namespace {

constexpr int kLargestOpcode = 0xFF;

// Folds every SDK failure into the one code the caller chose, so the engine does not see the SDK's
// own number.
int failureUnlessSuccess(int sdkResult, int failureCode) {
    return sdkResult == kPanelinkSuccess ? kSuccess : failureCode;
}

// Takes 64 bits so that an int reaches the test unchanged, before a cast could cut it: 65535
// passes, 65536 and -1 do not.
bool fitsSixteenBits(std::int64_t value) { return value >= 0 && value <= std::numeric_limits<std::uint16_t>::max(); }

// The engine gives a LUT transfer's length in values of `width` bytes; the SDK takes bytes.
std::int64_t lengthInBytes(int length, int width) {
    // Widened before the multiplication, so doubling cannot overflow int: 2000000000 values of two
    // bytes give 4000000000. A negative length stays negative and is still refused by sendBlock. A
    // width other than 2 counts as one byte.
    return static_cast<std::int64_t>(length) * (width == 2 ? 2 : 1);
}

// Null means that the caller wants no log line; sendBlock relies on this for its silent callers.
void logUnlocked(const char* text) {
    if (text != nullptr) platform::log::tagged("PE:: ", 6, text);
}

}  // namespace

// A length or selector that does not fit the SDK's type is refused, not cut.
int DIRIAppManager::sendBlock(BlockSend send, const void* data, std::int64_t length, int selector, int variant,
                              int failureCode, const char* logText) {
    // Must come before the casts below: as an unsigned 64-bit number a length of -1 would be an
    // enormous size, and selector 65536 would become 0. A refused block is neither sent nor
    // logged. A length of 0 is let through.
    if (length < 0 || !fitsSixteenBits(selector)) return failureCode;
    // The caller picks the SDK method through a member pointer, so all methods used here must
    // share the BlockSend signature. The variant is handed on as it is.
    const int result = (m_objPanelink.*send)(data, static_cast<std::uint64_t>(length),
                                             static_cast<std::uint16_t>(selector), variant);
    // Logged after the SDK has answered, whether or not it succeeded.
    logUnlocked(logText);
    return failureUnlessSuccess(result, failureCode);
}

// The selector does two jobs: it is the SDK's selector and also the width in bytes of one value.
// 1024 values with selector 2 are sent as 2048 bytes, with selector 1 as 1024.
int DIRIAppManager::WriteTable(const void* data, int length, int selector) {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    // The lock is asked for after the readiness tests, so a call that is refused anyway does not
    // wait for it. Not getting the lock is reported as a failed transfer, the same code as an SDK
    // failure.
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kTransferFailed;
    return sendBlock(&CPanelink::SendLUTTable, data, lengthInBytes(length, selector), selector, 0, kTransferFailed,
                     nullptr);
}

// Takes the same path as WriteTable, with the same lock and length rule, but passes variant 1 to
// SendLUTTable where WriteTable passes 0.
int DIRIAppManager::WriteTableRealTek(const void* data, int length, int selector) {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kTransferFailed;
    return sendBlock(&CPanelink::SendLUTTable, data, lengthInBytes(length, selector), selector, 1, kTransferFailed,
                     nullptr);
}

// Tests the initialised flag but no engine wrapper, since the transfer goes straight to the SDK.
// The length is counted in values and scaled by the selector, as in WriteTable.
int DIRIAppManager::Write3DLUTTable(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::Send3DLUTData, data, lengthInBytes(length, selector), selector, 0, kTransferFailed,
                     "Write3DLUTTable:: Mutex is unlocked...");
}

// Shares the length rule of Write3DLUTTable: 4096 values with selector 2 are 8192 bytes.
int DIRIAppManager::Write3DLUTSingleChannelData(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::Send3DLUTSingleChannelData, data, lengthInBytes(length, selector), selector, 0,
                     kTransferFailed, "Write3DLUTSingleChannelData:: Mutex is unlocked...");
}

// The length is passed on unscaled, so selector 2 does not double it as it does in the LUT
// transfers. A failure is still a transfer failure.
int DIRIAppManager::DrawRGBPattern(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::DrawRGBPattern, data, length, selector, 0, kTransferFailed,
                     "DrawRGBPattern:: Mutex is unlocked...");
}

// From here on the block senders answer the command failure, not the transfer failure, for a
// refused argument as well as for an SDK error. Callers that tell the two codes apart depend on
// this.
int DIRIAppManager::MCCEngDisplayPatchFor8BitRGB(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::Send8bitRGBColorPattern, data, length, selector, 0, kCommandFailed, nullptr);
}

int DIRIAppManager::MCCEngDisplayPatchFor10BitRGB(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::Send10bitRGBColorPattern, data, length, selector, 0, kCommandFailed, nullptr);
}

// Differs from MCCEngSendDataForHDRHLG in the SDK method alone; length and selector obey the same
// rules in both.
int DIRIAppManager::MCCEngSendDataForHDRPQ(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::SetPQPanelDetailedInformation, data, length, selector, 0, kCommandFailed, nullptr);
}

int DIRIAppManager::MCCEngSendDataForHDRHLG(const void* data, int length, int selector) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::SetHLGPanelDetailedInformation, data, length, selector, 0, kCommandFailed, nullptr);
}

int DIRIAppManager::SetPeakBrightnessForPictureMode(const void* data, int length, int selector) {
    // Comes before the initialised test, so during start-up the answer is that initialisation is
    // in progress, whatever the initialised flag says.
    if (m_isAppInitializationInProgress) return kInitializationInProgress;
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::SetPictureModePeakBrightness, data, length, selector, 0, kCommandFailed,
                     "SetPeakBrightnessForPictureMode:: Mutex is unlocked...");
}

int DIRIAppManager::Set1DLUTRegister(const void* data, int length, int selector) {
    if (m_isAppInitializationInProgress) return kInitializationInProgress;
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::Set1DLUTRegister, data, length, selector, 0, kCommandFailed,
                     "Set1DLUTRegister:: Mutex is unlocked...");
}

// Has no selector from the engine, so sendBlock gets 0, which passes its range test; the length is
// the one argument that can be refused here.
int DIRIAppManager::MCCEngSetPictureModeForCalibration(const void* data, int length) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::SetPictureMode, data, length, 0, 0, kCommandFailed, nullptr);
}

int DIRIAppManager::MCCEngSetPictureModeForValidation(const void* data, int length) {
    if (!m_bIsInitialized) return kNotInitialized;
    return sendBlock(&CPanelink::SetPictureModeWithoutTarget, data, length, 0, 0, kCommandFailed, nullptr);
}

int DIRIAppManager::GetPeakBrightnessForPictureMode(int pictureMode, unsigned short* current,
                                                    unsigned short* maximum) {
    if (!m_bIsInitialized) return kNotInitialized;
    // The pointers become references in the SDK call, so null has to be refused first. The picture
    // mode is tested as an int before it is cut to 16 bits; a negative one is a command failure
    // and nothing is asked of the monitor.
    if (current == nullptr || maximum == nullptr || !fitsSixteenBits(pictureMode)) return kCommandFailed;
    const int result = m_objPanelink.GetPeakBrightness(static_cast<std::uint16_t>(pictureMode), *current, *maximum);
    logUnlocked("GetPeakBrightnessForPictureMode:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kCommandFailed);
}

// Buffer and byte count go to the SDK as given; nothing here checks the room in the buffer or
// changes the count. When the manager is not initialised, both stay untouched.
int DIRIAppManager::Get1DLUT(unsigned short start, unsigned short count, unsigned short pictureMode,
                             unsigned char kind, unsigned char channel, unsigned short* buffer,
                             unsigned short& bytes) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.Get1DLUT(start, count, pictureMode, kind, channel, buffer, bytes);
    logUnlocked("Get1DLUT:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

// Works as Get1DLUT does, but has no channel argument and takes a 16-bit kind.
int DIRIAppManager::Get3DLUT(unsigned short start, unsigned short count, unsigned short pictureMode,
                             unsigned short kind, unsigned short* buffer, unsigned short& bytes) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.Get3DLUT(start, count, pictureMode, kind, buffer, bytes);
    logUnlocked("Get3DLUT:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

// All arguments already have the SDK's 16-bit types, so no range test is needed as there is in
// GetPeakBrightnessForPictureMode.
int DIRIAppManager::GetToneMapping(unsigned short pictureMode, unsigned short kind, unsigned short clipPoint,
                                   unsigned short* buffer, unsigned short& bytes) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.GetToneMapping(pictureMode, kind, clipPoint, buffer, bytes);
    logUnlocked("GetToneMapping:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

int DIRIAppManager::GetMatrix(unsigned short pictureMode, unsigned short* buffer, unsigned short& bytes) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.GetMatrix(pictureMode, buffer, bytes);
    logUnlocked("GetMatrix:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

// The count comes back through an int here, not through the 16-bit reference of the other table
// reads.
int DIRIAppManager::GetXYZ(unsigned short start, unsigned short count, unsigned char* reply, int& length) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.GetXYZ(start, count, reply, length);
    logUnlocked("GetXYZ:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

int DIRIAppManager::GetSerialNumber(void* buffer, unsigned short& length) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.GetSerialNumber(buffer, length);
    logUnlocked("GetSerialNumber:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

// The size is handed to the SDK next to the count and is not compared with it here.
int DIRIAppManager::GetRGBValueOfTargetPixel(unsigned short x, unsigned short y, unsigned short count,
                                             unsigned short* buffer, unsigned long size) {
    if (!m_bIsInitialized) return kNotInitialized;
    const int result = m_objPanelink.GetRGBValueOfTargetPixel(x, y, count, buffer, size);
    logUnlocked("GetRGBValueOfTargetPixel:: Mutex is unlocked...");
    return failureUnlessSuccess(result, kTransferFailed);
}

// Refused with 1 during application initialisation (without taking the lock);
// a register or value outside its type, or no lock within 20 s, is the command
// failure 6 and reaches no monitor. Otherwise the SDK's code, unchanged: the
// SDK itself answers while no monitor is connected.
int DIRIAppManager::MCCEngSetOpcodeVal(std::int32_t opcode, std::int32_t value) {
    if (m_isAppInitializationInProgress) return kInitializationInProgress;
    // Tested before the lock, so a bad register or value fails at once. Register 255 with value
    // 65535 passes; register 256 or value 65536 does not. The casts below therefore lose nothing.
    if (opcode < 0 || opcode > kLargestOpcode || !fitsSixteenBits(value)) return kCommandFailed;
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kCommandFailed;
    const auto code = static_cast<T_E_OPCODE>(opcode);
    const auto word = static_cast<std::uint16_t>(value);
    // The flag chooses between the SDK's two write calls; MCCEngGetOpcodeVal follows the same
    // flag, so reads and writes go the same way.
    return m_bUseUnverifiedOpcodes ? m_objPanelink.SetPropertyWithoutOpcodeverification(code, word)
                                   : m_objPanelink.SetProperty(code, word);
}

// Has no initialisation test, unlike MCCEngSetOpcodeVal, so registers can be read while the
// application is still starting. When the register is out of range or the lock is not obtained,
// current and maximum are left as the caller set them; otherwise the SDK's code is returned
// unchanged.
int DIRIAppManager::MCCEngGetOpcodeVal(std::int32_t opcode, unsigned short& current, unsigned short& maximum) {
    if (opcode < 0 || opcode > kLargestOpcode) return kCommandFailed;
    AppLockScope guard(*this);
    if (!guard.mayProceed()) return kCommandFailed;
    const auto code = static_cast<T_E_OPCODE>(opcode);
    return m_bUseUnverifiedOpcodes ? m_objPanelink.GetPropertyWithotOpcodeverification(code, current, maximum)
                                   : m_objPanelink.GetProperty(code, current, maximum);
}

}  // namespace lumivane::manager
