#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/panelink/PanelinkBackend.h"
#include "platform/panelink/PanelinkCodes.h"

// The monitor-control SDK: register reads and writes, block transfers and table
// reads on one monitor, through the back end chosen at start-up. Every
// operation answers a code of PanelinkCodes.h, 0 for success. Operations are
// serialised; an operation before a successful initialisation answers
// kPanelinkCommunicationError.
//
// Sizes: a block send gets the block's length in bytes. A table read gets the
// room of its buffer in bytes through `bytes` and answers there how many bytes
// it filled; GetXYZ and GetSerialNumber do the same through `length`;
// GetRGBValueOfTargetPixel gets the buffer's size in bytes.
class CPanelink {
public:
    CPanelink();
    explicit CPanelink(std::shared_ptr<platform::panelink::IPanelinkBackend> backend);
    ~CPanelink();
    CPanelink(const CPanelink&) = delete;
    CPanelink& operator=(const CPanelink&) = delete;

    int DDCCISDKQuickInitialization(const char16_t* processName, std::uint32_t displayId,
                                    const std::uint32_t* opcodes, int opcodeCount, bool withoutOpcodeVerification,
                                    bool reserved, bool quick);
    int InitializeSDK(const char16_t* processName, std::uint32_t displayId, const std::uint32_t* opcodes,
                      int opcodeCount, bool withoutOpcodeVerification, bool reserved);
    int UnInitializeSDK(const char16_t* processName, std::uint32_t displayId);
    bool IsInitialized() const;
    bool IsOrbelSupportedMonitor();
    bool IsUSBDisplayLinkAlive(std::uint32_t displayId);

    // Verified forms answer kPanelinkRefused for a register the monitor does not implement.
    int GetProperty(T_E_OPCODE opcode, std::uint16_t& current, std::uint16_t& maximum);
    int GetPropertyWithotOpcodeverification(T_E_OPCODE opcode, std::uint16_t& current, std::uint16_t& maximum);
    int SetProperty(T_E_OPCODE opcode, std::uint16_t value);
    int SetPropertyWithoutOpcodeverification(T_E_OPCODE opcode, std::uint16_t value);

    int SendLUTTable(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int Send3DLUTData(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int Send3DLUTSingleChannelData(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int DrawRGBPattern(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int Send8bitRGBColorPattern(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int Send10bitRGBColorPattern(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int SetPQPanelDetailedInformation(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int SetHLGPanelDetailedInformation(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int SetPictureModePeakBrightness(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int Set1DLUTRegister(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int SetPictureMode(const void* data, std::uint64_t length, std::uint16_t selector, int variant);
    int SetPictureModeWithoutTarget(const void* data, std::uint64_t length, std::uint16_t selector, int variant);

    int Get1DLUT(std::uint16_t start, std::uint16_t count, std::uint16_t pictureModeValue, std::uint8_t lutKind,
                 std::uint8_t channel, std::uint16_t* buffer, std::uint16_t& bytes);
    int Get3DLUT(std::uint16_t start, std::uint16_t count, std::uint16_t pictureModeValue, std::uint16_t kind,
                 std::uint16_t* buffer, std::uint16_t& bytes);
    int GetToneMapping(std::uint16_t pictureModeValue, std::uint16_t tableKind, std::uint16_t clipPoint,
                       std::uint16_t* buffer, std::uint16_t& bytes);
    int GetMatrix(std::uint16_t pictureModeValue, std::uint16_t* buffer, std::uint16_t& bytes);
    int GetXYZ(std::uint16_t start, std::uint16_t count, std::uint8_t* reply, std::int32_t& length);
    int GetSerialNumber(void* buffer, std::uint16_t& length);
    int GetRGBValueOfTargetPixel(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::uint16_t* buffer,
                                 std::uint64_t size);
    int GetPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second);

private:
    int sendBlock(platform::panelink::BlockTransfer transfer, const void* data, std::uint64_t length,
                  std::uint16_t selector, int variant);
    int readTable(const platform::panelink::TableRequest& request, std::uint16_t* buffer, std::uint16_t& bytes);
    int readProperty(T_E_OPCODE opcode, std::uint16_t& current, std::uint16_t& maximum, bool verify);
    int writeProperty(T_E_OPCODE opcode, std::uint16_t value, bool verify);

    mutable std::mutex m_mutex;
    std::shared_ptr<platform::panelink::IPanelinkBackend> m_backend;
    bool m_bExplicitBackend = false;
    bool m_bIsInitialized = false;
};
