/*
 * Answers a colorimeter class's calls from the kit script and the installed instrument. Each
 * operation is entered in the script first, and a status from there ends connect and
 * getNextMeasurment early. setPort must supply a non-empty path before connect can succeed, and
 * measuring needs the flag that connect sets and closePort clears.
 */
#include "platform/kits/klein/NSKClmtr.h"

#include <optional>

#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"

using namespace platform::kits;
using KClmtrBase::KClmtrNative::Measurement;

NSKClmtr::~NSKClmtr() { m_bConnected = false; }

void NSKClmtr::setPort(const std::string& path) {
    script().enter("NSKClmtr::setPort", path);
    m_strPort = path;
}

bool NSKClmtr::connect() {
    if (script().enter("NSKClmtr::connect")) return false;
    m_bConnected = !m_strPort.empty() && attachedInstruments("K10") > 0;
    return m_bConnected;
}

Measurement NSKClmtr::getNextMeasurment(int count) {
    if (const auto status = script().enter("NSKClmtr::getNextMeasurment", arguments(count))) {
        return Measurement(*status, 0.0, 0.0, 0.0);
    }
    const auto instrument = installedInstrument();
    if (!m_bConnected || !instrument) return Measurement(KClmtrBase::KClmtrNative::kErrorNotConnected, 0.0, 0.0, 0.0);
    const std::optional<KitXyz> reading = instrument->measure();
    if (!reading) return Measurement(KClmtrBase::KClmtrNative::kErrorMeasurementFailed, 0.0, 0.0, 0.0);
    // The scripted code is fetched only once a reading exists and defaults to 0; a non-zero code
    // still travels with the measured X, Y and Z.
    const int errorCode = static_cast<int>(script().nextValue("K10.errorCode").value_or(0.0));
    return Measurement(errorCode, reading->X, reading->Y, reading->Z);
}

void NSKClmtr::stopMeasuring() { script().enter("NSKClmtr::stopMeasuring"); }

void NSKClmtr::closePort() {
    script().enter("NSKClmtr::closePort");
    m_bConnected = false;
}
