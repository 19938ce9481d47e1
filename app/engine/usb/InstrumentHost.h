#pragma once

#include <string>

#include "metrova/CalibratorRecords.h"
#include "metrova/CalibratorTypes.h"

namespace app::usb {

// The application manager's answer to a selection that succeeded.
inline constexpr int kHostSelected = 0;

// What the instrument list needs of the engine facade and the application
// manager: the run and start state, and the instrument selection.
class IInstrumentHost {
public:
    virtual ~IInstrumentHost() = default;

    virtual bool isAppInitInProgress() const = 0;
    // A calibration or validation runs.
    virtual bool isCalibrationInProgress() const = 0;
    // The engine facade's start state (1: started).
    virtual int engineStartState() const = 0;

    // The application manager exists; the calls below need it.
    virtual bool hasApplicationManager() const = 0;
    virtual int unInitCalibrator() = 0;
    // The application manager's answer: kHostSelected when the instrument was selected.
    virtual int setActiveCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                    sCalibratorExtraInitValues extraValues) = 0;
    // The instrument manager's answer (metrova::kManagerSuccess when read).
    virtual int getDeviceNameInfo(std::string& name) = 0;
    virtual eCalibratorType activeCalibrator() = 0;
    virtual sCalibratorExtraInitValues activeCalibratorExtraInfo() = 0;
    // Forgets the i1Display3 object.
    virtual void unplugDevice() = 0;
};

}  // namespace app::usb
