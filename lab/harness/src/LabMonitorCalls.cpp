// The callbacks that reach the monitor through the monitor-control SDK.
#include <limits>

#include "lab/harness/LabApplication.h"
#include "platform/ApplicationLock.h"
#include "platform/panelink/Panelink.h"

namespace lab {

namespace {

using BlockSend = int (CPanelink::*)(const void*, std::uint64_t, std::uint16_t, int);

// Folds the SDK's many results into two: anything but success becomes the caller's failure code,
// and the SDK's own code is lost. setRegister and getRegister go without it and return the SDK's
// code.
int failureUnlessSuccess(int sdkResult, int failureCode) {
    return sdkResult == kPanelinkSuccess ? kApplicationSuccess : failureCode;
}

// One block handed to the SDK: a negative length never reaches it.
int sendBlock(CPanelink& panelink, BlockSend send, const void* block, int length, int selector, int variant,
              int failureCode) {
    // Cast to the SDK's unsigned 64-bit length, -1 would become 18446744073709551615 bytes. The -1
    // of lengthInBytes ends here too.
    if (length < 0) return failureCode;
    const int result = (panelink.*send)(block, static_cast<std::uint64_t>(length),
                                        static_cast<std::uint16_t>(selector), variant);
    return failureUnlessSuccess(result, failureCode);
}

constexpr std::int32_t kLargestOpcode = 0xFF;

// The engine gives a data transfer's length in values of `width` bytes; the
// SDK takes bytes. Negative for a length that does not fit.
int lengthInBytes(int length, unsigned short width) {
    // Just a width of 2 means two-byte values; any other width, 0 included, counts as one byte.
    const int valueBytes = width == 2 ? 2 : 1;
    // Dividing the limit avoids the overflow that multiplying first could cause. At width 2,
    // 1073741823 values still fit as 2147483646 bytes, while 1073741824 give -1.
    if (length < 0 || length > std::numeric_limits<int>::max() / valueBytes) return -1;
    return length * valueBytes;
}

}  // namespace

// Both SDK methods have the same signature, so a member pointer carries the choice and one
// sendBlock call serves both. The width travels as the selector argument.
int LabApplication::sendPatternBlock(bool isTenBit, const void* block, int length, int width) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    const BlockSend send = isTenBit ? &CPanelink::Send10bitRGBColorPattern : &CPanelink::Send8bitRGBColorPattern;
    return sendBlock(*m_panelink, send, block, length, width, 0, kApplicationCommandFailed);
}

// Built like sendPatternBlock: the flag picks the SDK method, and any SDK failure comes back as
// kApplicationCommandFailed.
int LabApplication::sendHdrBlock(bool isHlg, const void* block, int length, int width) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    const BlockSend send =
        isHlg ? &CPanelink::SetHLGPanelDetailedInformation : &CPanelink::SetPQPanelDetailedInformation;
    return sendBlock(*m_panelink, send, block, length, width, 0, kApplicationCommandFailed);
}

int LabApplication::setPeakBrightness(const void* block, int length, int width) {
    // The lock lives as long as this if statement, so the mutex is free again before the SDK is
    // called. The flag is asked before the SDK's state, so its answer wins when both would refuse.
    if (std::lock_guard lock(m_mutex); m_bIsAppInitializationInProgress) return kApplicationInitializationInProgress;
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return sendBlock(*m_panelink, &CPanelink::SetPictureModePeakBrightness, block, length, width, 0,
                     kApplicationCommandFailed);
}

int LabApplication::set1DLutRegister(const void* block, int length, int width) {
    if (std::lock_guard lock(m_mutex); m_bIsAppInitializationInProgress) return kApplicationInitializationInProgress;
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return sendBlock(*m_panelink, &CPanelink::Set1DLUTRegister, block, length, width, 0, kApplicationCommandFailed);
}

// The engine passes no width with a picture mode, so the selector is 0.
int LabApplication::setPictureMode(bool withTarget, const void* block, int length) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    const BlockSend send = withTarget ? &CPanelink::SetPictureMode : &CPanelink::SetPictureModeWithoutTarget;
    return sendBlock(*m_panelink, send, block, length, 0, 0, kApplicationCommandFailed);
}

int LabApplication::writeLutData(int variant, const void* data, int length, unsigned short width) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    // Waits for the device lock and keeps it until the method returns, so the whole transfer runs
    // under it. When the lock cannot be had, nothing is sent.
    platform::ApplicationLockGuard guard(*m_deviceLock);
    if (!guard.isLocked()) return kApplicationTransferFailed;
    // The engine's length of 1024 at width 2 goes out as 2048 bytes. The width itself is passed on
    // unchanged as the selector.
    return sendBlock(*m_panelink, &CPanelink::SendLUTTable, data, lengthInBytes(length, width), width, variant,
                     kApplicationTransferFailed);
}

// The length is converted from values to bytes as in writeLutData; the flag picks the SDK method
// for the whole table or for a single channel.
int LabApplication::write3DLutData(bool singleChannel, const void* data, int length, unsigned short width) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    const BlockSend send = singleChannel ? &CPanelink::Send3DLUTSingleChannelData : &CPanelink::Send3DLUTData;
    return sendBlock(*m_panelink, send, data, lengthInBytes(length, width), width, 0, kApplicationTransferFailed);
}

// The length is taken as bytes already, so it goes to sendBlock without lengthInBytes.
int LabApplication::writeRgbPattern(const void* data, int length, unsigned short width) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return sendBlock(*m_panelink, &CPanelink::DrawRGBPattern, data, length, width, 0, kApplicationTransferFailed);
}

// Refuses in a fixed order: initialisation in progress, opcode out of range, device lock not to be
// had. Past these the SDK's own result is returned as it is, and an SDK that is not initialised is
// left for the SDK to report.
int LabApplication::setRegister(std::int32_t opcode, unsigned short value) {
    bool useUnverified = false;
    {
        // The flags are copied in a scope of their own, so m_mutex is not held while the device
        // lock is waited for; otherwise the other callbacks could not log meanwhile.
        std::lock_guard lock(m_mutex);
        if (m_bIsAppInitializationInProgress) return kApplicationInitializationInProgress;
        useUnverified = m_bUseUnverifiedOpcodes;
    }
    // Checked at full width before the cast: cut to one byte, 0x110 would pass as opcode 0x10.
    if (opcode < 0 || opcode > kLargestOpcode) return kPanelinkRefused;
    platform::ApplicationLockGuard guard(*m_deviceLock);
    if (!guard.isLocked()) return kPanelinkCommunicationError;
    const auto code = static_cast<T_E_OPCODE>(opcode);
    return useUnverified ? m_panelink->SetPropertyWithoutOpcodeverification(code, value)
                         : m_panelink->SetProperty(code, value);
}

// Does not ask the initialisation flag, so registers can be read while writes are still refused.
// On an early refusal current and maximum keep the values they came with.
int LabApplication::getRegister(std::int32_t opcode, unsigned short& current, unsigned short& maximum) {
    bool useUnverified = false;
    {
        std::lock_guard lock(m_mutex);
        useUnverified = m_bUseUnverifiedOpcodes;
    }
    if (opcode < 0 || opcode > kLargestOpcode) return kPanelinkRefused;
    platform::ApplicationLockGuard guard(*m_deviceLock);
    if (!guard.isLocked()) return kPanelinkCommunicationError;
    const auto code = static_cast<T_E_OPCODE>(opcode);
    return useUnverified ? m_panelink->GetPropertyWithotOpcodeverification(code, current, maximum)
                         : m_panelink->GetProperty(code, current, maximum);
}

int LabApplication::getPeakBrightness(int pictureModeValue, unsigned short* peak, unsigned short* second) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    // The SDK call takes references, so a null pointer has to be stopped before it is dereferenced
    // below.
    if (peak == nullptr || second == nullptr) return kApplicationCommandFailed;
    return failureUnlessSuccess(
        m_panelink->GetPeakBrightness(static_cast<std::uint16_t>(pictureModeValue), *peak, *second),
        kApplicationCommandFailed);
}

// This and the reads below follow one pattern: refuse while the SDK is not initialised, hand it
// the engine's own buffer and count, and turn any failure into kApplicationTransferFailed. After
// the first refusal buffer and count are untouched.
int LabApplication::get1DLut(unsigned short start, unsigned short count, unsigned short pictureModeValue,
                             unsigned char lutKind, unsigned char channel, unsigned short* buffer,
                             unsigned short& bytes) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->Get1DLUT(start, count, pictureModeValue, lutKind, channel, buffer, bytes),
                                kApplicationTransferFailed);
}

int LabApplication::get3DLut(unsigned short start, unsigned short count, unsigned short pictureModeValue,
                             unsigned short kind, unsigned short* buffer, unsigned short& bytes) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->Get3DLUT(start, count, pictureModeValue, kind, buffer, bytes),
                                kApplicationTransferFailed);
}

int LabApplication::getToneMapping(unsigned short pictureModeValue, unsigned short tableKind,
                                   unsigned short clipPoint, unsigned short* buffer, unsigned short& bytes) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->GetToneMapping(pictureModeValue, tableKind, clipPoint, buffer, bytes),
                                kApplicationTransferFailed);
}

int LabApplication::getMatrix(unsigned short pictureModeValue, unsigned short* buffer, unsigned short& bytes) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->GetMatrix(pictureModeValue, buffer, bytes), kApplicationTransferFailed);
}

// The reply is passed on as the SDK gives it, undecoded; making values of the bytes is left to the
// engine.
int LabApplication::getReferenceSensorReply(unsigned short start, unsigned short count, unsigned char* reply,
                                            int& length) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->GetXYZ(start, count, reply, length), kApplicationTransferFailed);
}

int LabApplication::getSerialNumber(void* buffer, unsigned short& length) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->GetSerialNumber(buffer, length), kApplicationTransferFailed);
}

// The buffer's size goes along as the engine states it; no count comes back, so success or failure
// is all the engine learns besides the pixels.
int LabApplication::getTargetPixel(unsigned short x, unsigned short y, unsigned short count,
                                   unsigned short* buffer, unsigned long size) {
    if (!isSdkInitialized()) return kApplicationNotInitialized;
    return failureUnlessSuccess(m_panelink->GetRGBValueOfTargetPixel(x, y, count, buffer, size),
                                kApplicationTransferFailed);
}

}  // namespace lab
