#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "metrova/CalibratorTypes.h"
#include "platform/NotificationCenter.h"
#include "usb/CalibratorLinkList.h"
#include "usb/CrSensorNames.h"

namespace platform::usb {
class UsbEventSource;
}

namespace app::usb {

class IInstrumentHost;

inline constexpr const char* kCalibratorListUpdated = "CalibratorListUpdated";
inline constexpr const char* kAlgoReinitCalibrator = "AlgoReinitCalibrator";

// Runs a task on the main thread (after what is queued there).
using MainThreadPost = std::function<void(std::function<void()> task)>;

// The engine facade's list of attached instruments and the user's selection.
// It follows the instrument watcher's notifications and the engine's requests
// to reselect the maker's calibrator, and announces every change with
// "CalibratorListUpdated", always on the main thread.
class InstrumentList {
public:
    InstrumentList(IInstrumentHost& host, platform::NotificationCenter& center, MainThreadPost postToMainThread);
    ~InstrumentList();
    InstrumentList(const InstrumentList&) = delete;
    InstrumentList& operator=(const InstrumentList&) = delete;

    const CalibratorLinkList& calibratorsList() const { return m_list; }
    CrSensorNames& crSensorNames() { return m_crNames; }

    // Rebuilds the list from the devices present (engine start). False when they cannot be listed.
    bool enumerateAllSensors(platform::usb::UsbEventSource& source,
                             const std::function<std::string(const std::string&, std::uint16_t, std::uint16_t)>&
                                 findSerialPort);

    // "ColorimeterPlugged" and "ColorimeterUnplugged", on the thread that posted them.
    void receiveCalibratorList(const platform::Notification& notification);

    int numberOfConnectedCalibrators() const { return m_list.numberOfConnectedCalibrators(); }
    bool isSameKindOfCalibratorAttached() const;
    bool isRequestedCalibratorConnected(int type) const;
    std::string readCalibratorComportForName(const std::string& displayName) const {
        return m_list.comportForName(displayName);
    }
    // Whether an instrument of the target's type is attached, each entry named
    // from its ids as fetchCalibratorName does.
    bool checkIsCalibratorConnected(int targetInstrumentType);
    // Whether an attached instrument's name, derived from its ids and port, is
    // the name the list holds for it (the calibration result's instrument check).
    bool hasMatchingCalibrator();
    // The patch position for the selected instrument: 2 for the built-in sensor, else 6.
    int findColorPosition() const;

    int setSelectedCalibrator(const std::string& displayName);
    std::string readSelectedCalibrator() const;
    // A CR-series instrument is being named: the instrument manager's active
    // instrument is then the one asked for its name, not the user's.
    bool isNamingAnInstrument() const { return m_namings.load() > 0; }
    std::string readSelectedCalibratorComportPath() const;
    eCalibratorType getSelectedCalibratorType() const;
    CalibratorMesurementMode getActiveCalibrationMode() const;

    // "AlgoReinitCalibrator", on the engine's run thread.
    void reInitializeCalibrator();

private:
    std::string nameFor(std::uint32_t productId, std::uint32_t vendorId, const std::string& comport);
    void addCalibrator(const ColorimeterDeviceDescription& record);
    void announceChange();
    void handlePlugged(const platform::Notification& notification);
    void handleUnplugged(const platform::Notification& notification);
    void unselectIfActive(eCalibratorType unpluggedType, const std::string& comport);

    IInstrumentHost& m_host;
    platform::NotificationCenter& m_center;
    MainThreadPost m_postToMainThread;
    CalibratorLinkList m_list;
    CrSensorNames m_crNames;
    mutable std::mutex m_selectionMutex;
    std::mutex m_namingMutex;  // held while an instrument is named
    std::atomic<int> m_namings{0};
    // Held while the list is rebuilt and while an arrival or a removal changes
    // it: one listing at a time, and none interleaves with the watcher's changes.
    std::mutex m_listingMutex;
    // The USB locations the list holds a device of. The watcher reports the
    // devices present at its start one by one, each after the one before has
    // settled, so a listing taken meanwhile already holds the later ones: an
    // arrival at a listed location is not added again.
    std::set<std::string> m_listedLocations;
    std::string m_selectedName;
    std::string m_selectedComport;
    eCalibratorType m_selectedType = e_CALIBRATOR_NONE;
    std::vector<platform::NotificationCenter::ObserverId> m_observers;
};

}  // namespace app::usb
