#pragma once

#include <cstdint>

// One instrument event, passed by value to the application's event callback.
struct S_CALIBRATOR_EVENT_INFO {
    std::int32_t eventKind = 0;  // 8: sensor dial moved; 13: the calibrator's button
    char deviceName[256] = {};
    char vendorId[256] = {};   // four hexadecimal digits
    char productId[256] = {};  // four hexadecimal digits
    std::int32_t spareValue = 0;
    char deviceText[256] = {};
    std::int32_t eventCode = 0;  // kind 8: sensor position 0..3 (4 before the first reading); kind 13: 0
};
static_assert(sizeof(S_CALIBRATOR_EVENT_INFO) == 1036);

using PCalibratorDeviceMsgHandler = void (*)(void* context, S_CALIBRATOR_EVENT_INFO event);
