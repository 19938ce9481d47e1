#pragma once

#include "metrova/CalibratorEventInfo.h"

namespace lumivane::manager {

// The instrument library's event callback: posts the local
// "CalibratorPositionEvent" with {"CalibratorEventInfo": the event's last field,
// the sensor position code}. Runs on the instrument library's thread; only
// observers inside this program receive it.
void MCCCalibratorEventHandler(void* context, S_CALIBRATOR_EVENT_INFO event);

}  // namespace lumivane::manager
