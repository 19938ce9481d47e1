#pragma once

// Status codes of the instrument library. The manager answers its own codes;
// every other code is an instrument class's own, handed back unchanged.
namespace metrova {

// The manager.
inline constexpr int kManagerSuccess = 30;
inline constexpr int kManagerUnInitRefused = 32;        // the instrument refused to close; it was destroyed anyway
inline constexpr int kManagerNotInitialised = 33;
inline constexpr int kManagerAlreadyInitialised = 34;
inline constexpr int kManagerSelectionFailed = 35;      // the instrument did not initialise within its attempts
inline constexpr int kManagerNotSupported = 36;         // not offered by this instrument type
inline constexpr int kManagerListClearFailed = 38;
inline constexpr int kManagerNoInstrument = 39;         // no instrument object to do the work
inline constexpr int kManagerNotOffered = 77;           // MeasurePanelFreq, CheckAimingLights for another type
inline constexpr int kManagerFlickerMeasured = 78;

// CA-410 over its own serial protocol (type 18).
inline constexpr int kCa410Success = 474;
inline constexpr int kCa410RequestFailed = 475;         // not active; zero calibration or channel choice failed
inline constexpr int kCa410NotConnected = 478;
inline constexpr int kCa410AlreadyConnected = 482;
inline constexpr int kCa410StepDone = 487;
inline constexpr int kCa410PortNotFound = 488;
inline constexpr int kCa410PortNotOpenable = 489;
inline constexpr int kCa410WriteFailed = 490;
inline constexpr int kCa410NoValidReply = 491;          // no reply within the limit, a reply without "OK", or no receive thread
inline constexpr int kCa410UnInitFailed = 484;          // the manager's answer when closing fails

// UPRtek spectrometer (type 20), as the manager's spectrometer start and flicker operations answer.
inline constexpr int kSpectrometerDone = 506;
inline constexpr int kSpectrometerFailed = 497;

}  // namespace metrova
