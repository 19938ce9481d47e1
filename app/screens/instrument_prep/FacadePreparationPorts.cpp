/*
 * Builds the sets of callbacks through which the preparation screens reach the instrument. The
 * facade builders wrap the engine into a ManagerSource and pass it to the manager builders, which
 * work over any source; the user-calibration ports are built directly on the engine. Most ports go
 * through withManager(), which turns a missing manager into an error code, while the others choose
 * their own answer for that case. The ports hold no instrument state: they fetch the manager when
 * called and write results into the caller's objects.
 */
#include "screens/instrument_prep/FacadePreparationPorts.h"

#include <array>

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "models/MonitorModelInformation.h"
#include "models/ReferenceSensorTables.h"
#include "platform/Logger.h"
#include "platform/Paths.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentIdentity.h"
#include "usb/InstrumentTexts.h"

namespace app::prep {
namespace {

using lumivane::manager::DIRIAppManager;
using lumivane::manager::S_CORRECTION_MATRIX;

// The table's levels and reference X, Y, Z into entries 0 to 11 of the list, as
// the model's table setter does: only for a table model and a count of 12.
bool fillReferenceFromTable(const std::string& model, S_MEASURED_VALUE_LIST& list, int count) {
    constexpr int kTablePatches = 12;
    const auto table = models::referenceSensorTable(model);
    // The refusal comes before the first write, so a false answer leaves the list as it was.
    if (!table || count != kTablePatches) return false;
    for (std::size_t index = 0; index < table->size(); ++index) {
        const models::ReferencePatch& patch = (*table)[index];
        // Fields other than the levels and the reference X, Y, Z keep what they held, so measured
        // values already in the entry survive.
        T_stMeasuredValueOfSensor& entry = list.entries[index];
        entry.iRed = patch.red;
        entry.iGreen = patch.green;
        entry.iBlue = patch.blue;
        entry.dReferenceX = patch.x;
        entry.dReferenceY = patch.y;
        entry.dReferenceZ = patch.z;
    }
    return true;
}

// Neither 0 nor 30, so callers that test for 0 and channel calls that test for 30 both see a
// failure.
constexpr int kNotInitialized = 9;

// Calls `call` on the manager, or answers 9 without one.
template <class Call>
int withManager(const ManagerSource& source, Call call) {
    // The manager is fetched anew at each call and not kept, so ports built before it exists work
    // once it does.
    DIRIAppManager* manager = source();
    return manager ? call(*manager) : kNotInitialized;
}

ManagerSource managerOf(facade::OrbelEngine& engine) {
    // The engine is held by reference and has to outlive the ports built on this source.
    return [&engine] { return engine.m_ptrObjMCCAppManager(); };
}

// The monitor's serial number as its text, up to the first NUL.
std::string monitorSerial(DIRIAppManager& manager) {
    // The call is offered one byte less than the zeroed buffer holds. The length is limited again
    // afterwards, so building the text stays inside the buffer. A length of 6 over "AB12" and two
    // NULs gives "AB12"; a failed call gives an empty text.
    std::array<char, 64> buffer{};
    std::uint16_t length = static_cast<std::uint16_t>(buffer.size() - 1);
    if (manager.GetSerialNumber(buffer.data(), length) != 0) return {};
    if (length >= buffer.size()) length = static_cast<std::uint16_t>(buffer.size() - 1);
    std::string text(buffer.data(), length);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

}  // namespace

PreparationPorts facadePreparationPorts(facade::OrbelEngine& engine, std::function<std::int32_t()> selectedType,
                                        std::function<bool()> isCalibratorConnected) {
    PreparationPorts ports = managerPreparationPorts(managerOf(engine), std::move(selectedType),
                                                     std::move(isCalibratorConnected));
    // Added here because the manager builder knows no facade; there the port stays empty and
    // next() skips it.
    ports.updateSelectCAChannel = [&engine](std::int32_t channel) { engine.updateSelectCAChannel(channel); };
    return ports;
}

PreparationPorts managerPreparationPorts(ManagerSource engine, std::function<std::int32_t()> selectedType,
                                         std::function<bool()> isCalibratorConnected) {
    PreparationPorts ports;
    ports.selectedCalibratorType = std::move(selectedType);
    ports.isCalibratorConnected = std::move(isCalibratorConnected);
    ports.calibrateCalibrator = [engine] {
        return withManager(engine, [](DIRIAppManager& m) { return m.MCCEngCalibrateCalibrator(); });
    };
    ports.setCalibrationChannel = [engine](const std::string& title) {
        // Capturing the title by reference works because withManager() runs the lambda before it
        // returns.
        return withManager(engine, [&title](DIRIAppManager& m) { return m.SetCalibrationChannel(title); });
    };
    ports.executeZeroCalibration = [engine] {
        return withManager(engine, [](DIRIAppManager& m) { return m.ExecuteZeroCalibration(); });
    };
    ports.unInitCalibrator = [engine] {
        return withManager(engine, [](DIRIAppManager& m) { return m.UnInitCalibrator(); });
    };
    // No port-path source is given, so this default re-selects on the path of the manager's active
    // instrument.
    ports.setActiveCalibrator = managerReselectionPort(engine, {});
    ports.diffuserPosition = [engine](std::uint16_t& position) {
        return withManager(engine, [&position](DIRIAppManager& m) { return m.GetCalibratorDiffuserPosition(position); });
    };
    ports.moveSensor = [engine](std::int32_t position) {
        return withManager(engine, [position](DIRIAppManager& m) {
            return m.MoveSensorRaiseLowerInfo(static_cast<T_E_SENSOR_POSITION>(position));
        });
    };
    ports.checkAimingLights = [engine] {
        DIRIAppManager* manager = engine();
        // 0 and not 9 without a manager: the answer is a light state, and
        // checkAimingLightsThenStart() takes any other number as lights on and does not start the
        // run.
        return manager ? manager->MCCEngCheckAimingLights() : 0;
    };
    return ports;
}

ReselectionPort managerReselectionPort(ManagerSource manager, SelectedPortPath selectedPortPath) {
    return [manager, selectedPortPath](std::int32_t type, std::optional<std::int32_t> channel) {
        // An empty source and a source that answers nothing both end as nullopt.
        const std::optional<std::string> selected = selectedPortPath ? selectedPortPath() : std::nullopt;
        return withManager(manager, [type, channel, &selected](DIRIAppManager& m) {
            sCalibratorExtraInitValues extra;
            // A stored path wins, even an empty one. Otherwise the active path is read now, before
            // SetActiveCalibrator() receives the new values.
            extra.strPortPath = selected ? *selected : m.GetActiveCalibratorExtraInfo().strPortPath;
            // Without a channel both fields keep their defaults. With one, say 5 from the title
            // "CH05", the setup is not skipped and the measurement channel becomes 5.
            if (channel) {
                extra.bSkipInstrumentSetup = false;
                extra.nMeasurementChannel = *channel;
            }
            return m.SetActiveCalibrator(static_cast<eCalibratorType>(type), usb::calibrationModeForType(type), extra);
        });
    };
}

ReselectionPort facadeReselectionPort(facade::OrbelEngine& engine, SelectedPortPath selectedPortPath) {
    return managerReselectionPort(managerOf(engine), std::move(selectedPortPath));
}

CorrectionPorts facadeCorrectionPorts(facade::OrbelEngine& engine, UIManager& hub,
                                      std::function<std::int32_t()> selectedType) {
    // The name and the flag are asked for at call time, so a change of model is seen without
    // building the ports again. An unknown model gives an empty name.
    return managerCorrectionPorts(
        managerOf(engine),
        [&engine] { return engine.currentMonitorModelName().value_or(std::string()); },
        [&hub] { return hub.getCurrentMonitorProfileInfo().bIsSupportedMeasuredValueOfReferenceSensor; },
        std::move(selectedType));
}

CorrectionPorts managerCorrectionPorts(ManagerSource manager,
                                       std::function<std::string()> modelName,
                                       std::function<bool()> modelSupportsReferenceSensor,
                                       std::function<std::int32_t()> selectedType) {
    CorrectionPorts ports;
    ports.selectedCalibratorType = std::move(selectedType);
    ports.modelSupportsReferenceSensor = std::move(modelSupportsReferenceSensor);
    // Copied and not moved, because the path lambda further down captures modelName as well.
    ports.currentModelName = modelName;
    ports.monitorStoresReferenceValues = [manager] {
        DIRIAppManager* m = manager();
        return m != nullptr && m->IsGetMeasuredValueOfReferenceSensorSupported();
    };
    ports.isTableModel = [](const std::string& model) { return models::referenceSensorTable(model).has_value(); };
    ports.fillTableReference = [](const std::string& model, S_MEASURED_VALUE_LIST& list, int count) {
        return fillReferenceFromTable(model, list, count);
    };
    ports.setReferenceSensorSupported = [manager](bool on) {
        // The port has no result, so without a manager the setting is dropped and the caller is
        // not told.
        if (DIRIAppManager* m = manager()) m->SetReferenceSensorSupportedMonitor(on);
    };
    ports.fillCorrectionMatrix = [manager](const CorrectionValues& values, int count) {
        // The matrix is a local copy that ends with the lambda, so the pointer is good for the
        // length of the call.
        S_CORRECTION_MATRIX matrix;
        matrix.values = values;
        if (DIRIAppManager* m = manager()) m->FillReferenceSensorCorrectionMatrix(&matrix, count);
    };
    ports.requestReferenceFromMonitor = [manager](S_MEASURED_VALUE_LIST& list, int count) {
        return withManager(manager, [&](DIRIAppManager& m) { return m.RequestMeasuredValueOfReferenceFromMonitor(list.entries.data(), count); });
    };
    ports.requestBuiltInSensorValues = [manager](S_MEASURED_VALUE_LIST& list, int count, bool fromTable,
                                                 std::stop_token stop) {
        return withManager(manager, [&](DIRIAppManager& m) {
            // The stop token is handed on to the manager; this port does not test it itself.
            return m.RequestGetBuiltInSensorADCValue(&list, count, fromTable ? 1 : 0, stop);
        });
    };
    // The manager takes the built-in sensor's list first.
    ports.calculateCorrectionMatrix = [manager](S_MEASURED_VALUE_LIST& reference, S_MEASURED_VALUE_LIST& target,
                                             int count, CorrectionValues& matrix) {
        // The port takes reference before target, the manager the other way round. Both lists have
        // the same type, so swapped arguments would still compile.
        return withManager(manager, [&](DIRIAppManager& m) {
            return m.RequestCalculateCorrectionMatrix(target.entries.data(), reference.entries.data(), count,
                                                      matrix.data());
        });
    };
    ports.correctionMatrixPath = [manager, modelName]() -> std::optional<std::filesystem::path> {
        DIRIAppManager* m = manager();
        if (m == nullptr) return std::nullopt;
        S_UniqueSerailNumberElement unique;
        // Without the unique serial number there is no path. A monitor serial that cannot be read
        // does not prevent one: monitorSerial() then puts an empty text into it.
        if (m->GetUniqueSerialNumberInfo(&unique) != 0) return std::nullopt;
        return usb::correctionMatrixPath(platform::paths::lumivaneData(), modelName(), monitorSerial(*m),
                                         usb::uniqueSerialText(unique));
    };
    return ports;
}

ChannelPanelPorts facadeChannelPanelPorts(facade::OrbelEngine& engine,
                                          std::function<void(std::function<void()>)> post) {
    return managerChannelPanelPorts(managerOf(engine), std::move(post));
}

ChannelPanelPorts managerChannelPanelPorts(ManagerSource engine, std::function<void(std::function<void()>)> post) {
    ChannelPanelPorts ports;
    ports.getAllChannelInfo = [engine](std::array<std::string, kProbeChannelCount>& channels) {
        // The manager gets the caller's own array, which has to live until the call returns.
        // Without a manager it stays untouched.
        return withManager(engine, [&channels](DIRIAppManager& m) { return m.GetAllChannelInfo(channels); });
    };
    ports.getSelectedChannelInfo = [engine](std::string& channel) {
        return withManager(engine, [&channel](DIRIAppManager& m) { return m.GetSelectedChannelInfo(channel); });
    };
    ports.post = std::move(post);
    return ports;
}

UserCalibrationPorts facadeUserCalibrationPorts(facade::OrbelEngine& engine) {
    // The lambdas below each hold a copy of this source, so they do not depend on this function's
    // locals and look the manager up when called.
    ManagerSource source = managerOf(engine);
    UserCalibrationPorts ports;
    ports.getUserCalibModeInfo = [source](int& mode) {
        return withManager(source, [&mode](DIRIAppManager& m) { return m.GetUserCalibModeInfo(mode); });
    };
    ports.getCurrentMatrixInfo = [source](int& number) {
        return withManager(source, [&number](DIRIAppManager& m) { return m.GetCurrentMatrixInfo(number); });
    };
    ports.getCurrentMatchInfo = [source](int& number) {
        return withManager(source, [&number](DIRIAppManager& m) { return m.GetCurrentMatchInfo(number); });
    };
    ports.getUserMatrixInfo = [source](std::vector<CR100Matrix>& list) {
        return withManager(source, [&list](DIRIAppManager& m) { return m.GetUserMatrixInfo(list); });
    };
    ports.getUserMatchInfo = [source](std::vector<CR100Match>& list) {
        return withManager(source, [&list](DIRIAppManager& m) { return m.GetUserMatchInfo(list); });
    };
    return ports;
}

}  // namespace app::prep
