#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "lab/description/Colorimetry.h"

namespace lab {
class VirtualInstrument;
}

namespace lab::simulators {

// Where a simulated instrument's readings come from: the lab's virtual
// instrument, or a test's own values. Nothing means the measurement failed.
using MeasurementSource = std::function<std::optional<Xyz>()>;

// The readings of a virtual instrument on the virtual monitor.
MeasurementSource readingsOf(std::shared_ptr<VirtualInstrument> instrument);

}  // namespace lab::simulators
