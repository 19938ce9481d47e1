#pragma once

// Result codes of the application manager's own making. Instrument and engine
// codes pass through where a member says so.
namespace lumivane::manager {

inline constexpr int kSuccess = 0;
inline constexpr int kInitializationInProgress = 1;
inline constexpr int kMonitorRefused = 2;
inline constexpr int kCommandFailed = 6;
inline constexpr int kTransferFailed = 8;
inline constexpr int kNotInitialized = 9;
inline constexpr int kCommunicationError = 10;
inline constexpr int kPortAccessDenied = 13;
inline constexpr int kSyncObjectMissing = 14;
inline constexpr int kLockTimedOut = 15;
inline constexpr int kLockTaken = 18;
inline constexpr int kNoActiveInstrument = 38;
// The built-in sensor's own code for a reading it could not take, given too
// for a corrected reading that is not finite or holds a negative luminance.
inline constexpr int kSensorReadingFailed = 453;
inline constexpr int kMonitorNotSupported = 368;
inline constexpr int kInternalPatternClearFailed = 372;

}  // namespace lumivane::manager
