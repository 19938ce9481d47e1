/*
 * Fills the table of per-instrument settings from which the manager takes success codes, modes,
 * slots and factories. A base builder sets the common fields, family builders overlay their own,
 * and makeStandardInstrumentTable adds what is particular to one model before moving the rows into
 * an InstrumentTable. Later assignments replace earlier ones, so the order of builder and override
 * matters. A row's extension has to agree with the interface pointer its factory sets, because the
 * manager's extension calls check both.
 */
#include <initializer_list>
#include <new>

#include "metrova/MetrovaStatusCodes.h"
#include "devices/CCA410ComPort.h"
#include "metrova/KestUsbIds.h"
#include "devices/ProtocolInstrumentFactories.h"
#include "devices/KitInstrumentFactories.h"
#include "manager/InstrumentTable.h"

// The rows of the instrument table: one per instrument type. A type without
// a class (Spyder3, Spyder4) has no factory and selects without an object.
namespace metrova::manager {
namespace {

std::bitset<kOperationCount> operations(std::initializer_list<Operation> list) {
    std::bitset<kOperationCount> set;
    // Each operation's enum value is its bit number: Calibrate and DiffuserPosition set bits 2 and
    // 10. InstrumentRow::supports tests the same positions, so reordering the enum is harmless as
    // long as both use it.
    for (Operation operation : list) set.set(static_cast<std::size_t>(operation));
    return set;
}

const auto kDatacolorUnsupported = operations({Operation::Calibrate, Operation::DiffuserPosition});
const auto kNoLedAmbientOrTiming = operations(
    {Operation::Led, Operation::AmbientLevel, Operation::MeasurementTime, Operation::DiffuserPosition});

// Starting point for the rows. What is not set here keeps the InstrumentRow default: active slot,
// one attempt, the caller's modes, no failed-read code, no extension and no factory. The name and
// log line are kept as bare pointers, so they have to be literals or other text that outlives the
// table.
InstrumentRow instrument(eCalibratorType type, const char* name, Transport transport, SuccessCodes success,
                         int unInitFailure, const char* logLine) {
    InstrumentRow row;
    row.type = type;
    row.displayName = name;
    row.transport = transport;
    row.initType = type;
    row.successCodes = success;
    row.unInitFailureCode = unInitFailure;
    row.unInitLogLine = logLine;
    // A default mask only: datacolor and display3 assign their own over it, they do not add to it.
    row.notSupported = kNoLedAmbientOrTiming;
    return row;
}

// The three codes are adjacent ints in the order success, failed reading, failed close. Swapping
// two of them still compiles but changes what the manager reports. The factory is left empty for
// the caller to set.
InstrumentRow datacolor(eCalibratorType type, const char* name, int success, int failedRead, int unInitFailure,
                        const char* logLine) {
    InstrumentRow row = instrument(type, name, Transport::VendorKit, SuccessCodes(success), unInitFailure, logLine);
    row.storedMode = e_MODE_DEFAULT;
    row.initMode = e_MODE_DEFAULT;
    row.attempts = 15;
    row.failedReadCode = failedRead;
    // Replaces the base mask, which makes LED, ambient level and measurement time available again
    // and rules out Calibrate instead.
    row.notSupported = kDatacolorUnsupported;
    return row;
}

// Unlike datacolor and display3, this builder sets the factory itself, since its rows share one
// class. initType is separate from type so that a row can be found under one type and initialised
// as another.
InstrumentRow studio(eCalibratorType type, const char* name, eCalibratorType initType, int unInitFailure,
                     const char* logLine) {
    // The class answers 132 for the ambient-light control and 151 for everything else.
    InstrumentRow row = instrument(type, name, Transport::VendorKit,
                                   SuccessCodes(151).with(Operation::AmbientControl, 132), unInitFailure, logLine);
    row.storedMode = e_MODE_STUDIO_EMISSION;
    row.initType = initType;
    row.initMode = e_MODE_STUDIO_EMISSION;
    row.attempts = 15;
    row.factory = devices::makeColorMunki;
    return row;
}

InstrumentRow display3(eCalibratorType type, const char* name, int success, int unInitFailure) {
    InstrumentRow row = instrument(type, name, Transport::VendorKit, SuccessCodes(success), unInitFailure,
                                   "Kest Calibrator: UninitCalibrator i1Display3");
    // Moves these types out of the active slot, so that switching to another instrument leaves
    // their object in place.
    row.slot = ObjectSlot::Display3;
    row.storedMode = e_MODE_DISPLAY3_DISPLAY;
    row.initMode = e_MODE_DISPLAY3_DISPLAY;
    row.attempts = 15;
    // Only the ambient level is ruled out. LED control, measurement time and diffuser position,
    // which the base mask excludes, are supported for these rows.
    row.notSupported = operations({Operation::AmbientLevel});
    return row;
}

// Adds only the USB ids and leaves the transport as it was; the CA-210 and K10-A rows pass through
// here with Transport::VendorKit.
InstrumentRow serial(InstrumentRow row, std::uint16_t vendorId, std::uint16_t productId) {
    row.usbVendorId = vendorId;
    row.usbProductId = productId;
    return row;
}

InstrumentObject makeCa410() {
    auto device = std::unique_ptr<CCA410ComPort>(new (std::nothrow) CCA410ComPort);
    InstrumentObject object;
    // The interface pointer has to be taken before the move below, which empties device. It does
    // not own the object and is valid only as long as calibrator keeps it. If the allocation
    // failed, both pointers are null and the InstrumentObject tests as empty.
    object.memoryChannels = device.get();
    object.calibrator = std::move(device);
    return object;
}

}  // namespace

InstrumentTable makeStandardInstrumentTable() {
    std::vector<InstrumentRow> rows;
    // No factory follows, so this type is selected without an object, and a reading answers its
    // failed-read code 41.
    rows.push_back(datacolor(e_CALIBRATOR_SPYDER3, "Spyder3", 42, 41, 51, "Kest Calibrator: UninitCalibrator Spyder3"));
    rows.push_back(datacolor(e_CALIBRATOR_SPYDER4, "Spyder4", 54, 53, 63, "Kest Calibrator: UninitCalibrator Spyder4"));
    // rows.back() is the row just pushed, so such lines have to stay directly behind their
    // push_back; a row inserted between them would receive the setting instead.
    rows.back().selectionLogLine = "Initialize Spyder4 Calibrator";
    rows.push_back(datacolor(e_CALIBRATOR_SPYDER5, "Spyder5", 66, 65, 75, "Kest Calibrator: UninitCalibrator Spyder5"));
    rows.back().selectionLogLine = "Initialize Spyder5 Calibrator";
    rows.back().factory = devices::makeSpyder5;
    rows.push_back(datacolor(e_CALIBRATOR_SPYDERX, "SpyderX", 78, 77, 87, "Kest Calibrator: UninitCalibrator SpyderX"));
    rows.back().selectionLogLine = "Initialize SpyderX Calibrator";
    rows.back().factory = devices::makeSpyderX;
    rows.push_back(datacolor(e_CALIBRATOR_SPYDERX2, "SpyderX2", 90, 89, 99, "Kest Calibrator: UninitCalibrator SpyderX"));
    rows.back().selectionLogLine = "Initialize SpyderX Calibrator";
    rows.back().factory = devices::makeSpyderX2;

    // The i1Display2 is driven by the ColorMunki class, initialised as type 8.
    rows.push_back(studio(e_CALIBRATOR_I1DISPLAY2, "i1Display2", e_CALIBRATOR_COLORMUNKI, 149,
                          "Kest Calibrator: UninitCalibrator i1Display"));
    rows.push_back(studio(e_CALIBRATOR_COLORMUNKI, "ColorMunki", e_CALIBRATOR_COLORMUNKI, 178,
                          "Kest Calibrator: UninitCalibrator ColorMunki"));
    InstrumentRow colorChecker = studio(e_CALIBRATOR_COLORCHECKER_STUDIO, "colorcheckerStudio",
                                        e_CALIBRATOR_COLORCHECKER_STUDIO, 178,
                                        "Kest Calibrator: UninitCalibrator ColorMunki");
    colorChecker.initWithDefaultExtraValues = true;
    rows.push_back(std::move(colorChecker));

    rows.push_back(display3(e_CALIBRATOR_I1DISPLAY_PRO, "i1Display Pro", 180, 228));
    // The two Display3 rows share a slot kind but have their own factories and success codes, 180
    // here and 230 for the i1d3L.
    rows.back().factory = devices::makeEyeOneDisplay3;
    rows.push_back(display3(e_CALIBRATOR_I1D3L, "i1d3L", 230, 277));
    rows.back().factory = devices::makeEyeOneDisplay3L;

    // The override applies to one operation: 40 from SetBackLightPanelType becomes
    // kManagerSuccess, whereas 102 would come back unchanged. For the other operations it is 102
    // that counts as success.
    InstrumentRow kest = instrument(e_CALIBRATOR_KEST, "", Transport::Hid,  // shown under the maker's own name
                                    SuccessCodes(102).with(Operation::BackLightPanelType, 40), 111,
                                    "Kest Calibrator: UninitCalibrator Kest");
    kest.storedMode = e_MODE_DISPLAY3_DISPLAY;
    kest.initMode = e_MODE_DISPLAY3_DISPLAY;
    kest.attempts = 15;
    kest.usbVendorId = kKestUsbVendorId;
    kest.usbProductId = kKestCalibratorUsbProductId;
    kest.factory = devices::makeKestCalibrator;
    rows.push_back(std::move(kest));

    InstrumentRow i1Pro = instrument(e_CALIBRATOR_I1PRO2, "i1Pro2", Transport::VendorKit, SuccessCodes(279), 283,
                                     "Kest Calibrator: UninitCalibrator i1Pro");
    // Neither storedMode nor initMode is set, so the caller's measurement mode is used for both.
    i1Pro.attempts = 15;
    i1Pro.factory = devices::makeI1Pro;
    rows.push_back(std::move(i1Pro));

    // Both models get the same class, USB ids and codes; only type, initType and display name
    // differ.
    for (eCalibratorType type : {e_CALIBRATOR_CR100, e_CALIBRATOR_CR250}) {
        InstrumentRow crSeries = serial(instrument(type, type == e_CALIBRATOR_CR100 ? "CR-100" : "CR-250",
                                                   Transport::Serial, SuccessCodes(416), 425,
                                                   "Kest Calibrator: UninitCalibrator CR100"),
                                        0x2799, 0x0002);
        crSeries.attempts = 15;
        crSeries.extension = Extension::UserMatrices;
        crSeries.factory = devices::makeCr100;
        rows.push_back(std::move(crSeries));
    }

    InstrumentRow ca210 = serial(instrument(e_CALIBRATOR_CA210, "CA-210", Transport::VendorKit, SuccessCodes(434),
                                            444, "Kest Calibrator: UninitCalibrator CA210"),
                                 0x02AE, 0x03EA);
    // Initialisation uses the default mode, while the empty storedMode means the caller's mode is
    // the one recorded. Attempts stay at 1.
    ca210.initMode = e_MODE_DEFAULT;
    ca210.factory = devices::makeCasdk2Device;
    rows.push_back(std::move(ca210));

    InstrumentRow ca410 = serial(instrument(e_CALIBRATOR_CA410, "CA-410", Transport::Serial,
                                            SuccessCodes(kCa410Success), kCa410UnInitFailed,
                                            "Kest Calibrator: UninitCalibrator CA410"),
                                 CCA410ComPort::kSerialPort.usbVendorId, CCA410ComPort::kSerialPort.usbProductId);
    ca410.initMode = e_MODE_DEFAULT;
    // Matches makeCa410, which fills memoryChannels. With another value here the channel
    // operations would answer kManagerSuccess without reaching the device.
    ca410.extension = Extension::MemoryChannels;
    ca410.factory = makeCa410;
    rows.push_back(std::move(ca410));

    // The built-in sensor answers 466 for its reading, initialisation and extra operations, 454 otherwise.
    InstrumentRow sensor = instrument(e_CALIBRATOR_BUILT_IN_SENSOR, "COLOR CALIBRATION SENSOR", Transport::Serial,
                                      SuccessCodes(454)
                                          .with(Operation::Init, 466)
                                          .with(Operation::GetValue, 466)
                                          .with(Operation::TypeSpecific, 466),
                                      463, "Kest Calibrator: UninitCalibrator CA410");
    // The vendor id is the one used for the Kest row above, so the product id has to tell the two
    // apart.
    sensor.usbVendorId = kKestUsbVendorId;
    sensor.usbProductId = kBuiltInSensorUsbProductId;
    sensor.factory = devices::makeBuiltInSensor;
    sensor.initMode = e_MODE_DEFAULT;
    sensor.extension = Extension::BuiltInSensor;
    rows.push_back(std::move(sensor));

    // The spectrometer answers 40 for a reading.
    InstrumentRow spectrometer = instrument(e_CALIBRATOR_GS1160B, "GS1160B", Transport::VendorKit,
                                            SuccessCodes(kSpectrometerDone).with(Operation::GetValue, 40), 494,
                                            "Kest Calibrator: UninitCalibrator CA410");
    spectrometer.initMode = e_MODE_DEFAULT;
    spectrometer.extension = Extension::Spectrometer;
    spectrometer.keepsObjectForReuse = true;
    spectrometer.factory = devices::makeGs1160b;
    rows.push_back(std::move(spectrometer));

    // The K-10 answers 512 after a successful close.
    InstrumentRow k10 = serial(instrument(e_CALIBRATOR_K10A, "K10-A", Transport::VendorKit,
                                          SuccessCodes(526).with(Operation::UnInit, 512), 513,
                                          "Kest Calibrator: UninitCalibrator K10"),
                               0x0403, 0x6001);
    k10.initMode = e_MODE_DEFAULT;
    // Opens CheckAimingLights for this type; that method also needs the factory to have set
    // aimingLights.
    k10.extension = Extension::AimingLights;
    k10.factory = devices::makeK10;
    rows.push_back(std::move(k10));

    InstrumentRow i1Pro3 = instrument(e_CALIBRATOR_I1PRO3, "i1Pro3", Transport::VendorKit, SuccessCodes(545), 582,
                                      "Kest Calibrator: UninitCalibrator i1Pro3");
    i1Pro3.attempts = 15;
    i1Pro3.factory = devices::makeI1Pro3;
    rows.push_back(std::move(i1Pro3));
    return InstrumentTable(std::move(rows));
}

}  // namespace metrova::manager
