#pragma once

#include <cstdint>
#include <string>

namespace app::usb {

class CrSensorNames;
class IInstrumentHost;

// The display name of an attached instrument from its USB ids. For the CR
// series the name is asked of the instrument at `comport` (unselecting and
// reselecting instruments) and cached; while a calibration or validation
// runs the instrument is not touched: the cached name, else "CR-100".
// "" for ids not in the table and for a CR-series instrument without a port.
std::string fetchCalibratorName(std::uint32_t productId, std::uint32_t vendorId, const std::string& comport,
                                IInstrumentHost& host, CrSensorNames& names);

}  // namespace app::usb
