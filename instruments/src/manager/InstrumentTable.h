#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "metrova/CalibratorTypes.h"
#include "metrova/ICalibrator.h"
#include "manager/InstrumentExtensions.h"

namespace metrova::manager {

// The manager's operations that an instrument class answers, each with its
// own success code in a row.
enum class Operation {
    Init,
    GetValue,
    Calibrate,
    IsActive,
    DeviceInformation,
    UnInit,
    Led,
    AmbientControl,
    AmbientLevel,
    MeasurementTime,
    DiffuserPosition,
    BackLightPanelType,
    DisableButtons,
    TypeSpecific,  // the extra operations of InstrumentExtensions.h
};
inline constexpr std::size_t kOperationCount = static_cast<std::size_t>(Operation::TypeSpecific) + 1;

enum class Transport { None, VendorKit, Serial, Hid };

// Where the manager keeps a type's object: the active slot, or the i1Display3
// slot that survives type switches until the instrument is unplugged.
enum class ObjectSlot { Active, Display3 };

// Extra operation families a type offers.
enum class Extension { None, MemoryChannels, UserMatrices, BuiltInSensor, Spectrometer, AimingLights };

// One instrument object with the extra operations its class offers.
struct InstrumentObject {
    std::unique_ptr<ICalibrator> calibrator;
    IMemoryChannelOperations* memoryChannels = nullptr;
    IUserMatrixOperations* userMatrices = nullptr;
    IBuiltInSensorOperations* builtInSensor = nullptr;
    ISpectrometerOperations* spectrometer = nullptr;
    IAimingLightCheck* aimingLights = nullptr;

    explicit operator bool() const { return calibrator != nullptr; }
};

using InstrumentFactory = std::function<InstrumentObject()>;

// One success code per operation: the class's code that the manager answers as 30.
class SuccessCodes {
public:
    explicit SuccessCodes(int code) { m_codes.fill(code); }
    SuccessCodes& with(Operation operation, int code) {
        m_codes[static_cast<std::size_t>(operation)] = code;
        return *this;
    }
    int operator[](Operation operation) const { return m_codes[static_cast<std::size_t>(operation)]; }

private:
    std::array<int, kOperationCount> m_codes{};
};

struct InstrumentRow {
    eCalibratorType type{};
    const char* displayName = "";
    std::uint16_t usbVendorId = 0;
    std::uint16_t usbProductId = 0;
    Transport transport = Transport::None;
    ObjectSlot slot = ObjectSlot::Active;
    std::optional<CalibratorMesurementMode> storedMode;  // empty: the caller's mode
    eCalibratorType initType{};
    std::optional<CalibratorMesurementMode> initMode;    // empty: the caller's mode
    bool initWithDefaultExtraValues = false;
    int attempts = 1;
    SuccessCodes successCodes{0};
    int failedReadCode = 0;  // non-zero: replaces a failed reading or information request
    int unInitFailureCode = 0;
    const char* unInitLogLine = "";
    const char* selectionLogLine = nullptr;  // written when the type is selected, if any
    std::bitset<kOperationCount> notSupported;
    Extension extension = Extension::None;
    bool keepsObjectForReuse = false;  // the spectrometer object stays and is reused
    InstrumentFactory factory;         // empty: no class for this type in this build

    int success(Operation operation) const { return successCodes[operation]; }
    bool supports(Operation operation) const { return !notSupported.test(static_cast<std::size_t>(operation)); }
};

class InstrumentTable {
public:
    explicit InstrumentTable(std::vector<InstrumentRow> rows) : m_rows(std::move(rows)) {}

    const InstrumentRow* find(int type) const;
    InstrumentRow* find(int type);

private:
    std::vector<InstrumentRow> m_rows;
};

// Every instrument type of the system, with the classes this build provides.
InstrumentTable makeStandardInstrumentTable();

}  // namespace metrova::manager
