/*
 * Wraps an instrument as a measurement source whose closure shares ownership and keeps it alive.
 */
#include "lab/simulators/MeasurementSource.h"

#include "lab/instruments/VirtualInstrument.h"

namespace lab::simulators {

MeasurementSource readingsOf(std::shared_ptr<VirtualInstrument> instrument) {
    return [instrument = std::move(instrument)] { return instrument->measure(); };
}

}  // namespace lab::simulators
