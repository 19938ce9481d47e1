/*
 * Turns an instrument event into a local notification that carries only the event code; the
 * context pointer is ignored.
 */
#include "manager/CalibratorEvents.h"

#include "platform/NotificationCenter.h"

namespace lumivane::manager {

void MCCCalibratorEventHandler(void* /*context*/, S_CALIBRATOR_EVENT_INFO event) {
    platform::NotificationCenter::defaultCenter().post("CalibratorPositionEvent",
                                                       {{"CalibratorEventInfo", platform::Value(event.eventCode)}});
}

}  // namespace lumivane::manager
