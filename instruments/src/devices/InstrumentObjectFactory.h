#pragma once

#include <memory>
#include <new>

#include "manager/InstrumentTable.h"

namespace metrova::devices {

// An instrument object owning a new `Calibrator`, with each extra operation
// set named by `extensions` pointing into it; empty when it could not be made.
template <class Calibrator, class... Extensions>
manager::InstrumentObject makeInstrumentObject(Extensions* manager::InstrumentObject::*... extensions) {
    auto device = std::unique_ptr<Calibrator>(new (std::nothrow) Calibrator);
    manager::InstrumentObject object;
    ((object.*extensions = device.get()), ...);
    object.calibrator = std::move(device);
    return object;
}

}  // namespace metrova::devices
