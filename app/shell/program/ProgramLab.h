#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/kits/KitInstrument.h"

namespace lab {
class LabApplication;
class LabProtocolInstruments;
}
namespace platform {
struct Notification;
}

namespace app::program {

// The monitor and instrument back ends the program runs on: the virtual lab
// LUMIVANE_LAB names (its monitor behind the monitor-control SDK, its
// instrument behind the vendors' kits and behind the simulators of the
// instruments that speak their own protocol; its clock scaled by
// LUMIVANE_TIME_SCALE when set, else by the description's "timeScale"), real
// monitors over DDC/CI otherwise.
// Kept for the program's whole run.
class ProgramLab {
public:
    ProgramLab();
    ~ProgramLab();
    ProgramLab(const ProgramLab&) = delete;
    ProgramLab& operator=(const ProgramLab&) = delete;

    lab::LabApplication* application() const { return m_lab.get(); }
    // The lab's protocol instruments; null off the lab.
    lab::LabProtocolInstruments* protocolInstruments() const { return m_protocolInstruments.get(); }
    // On the lab: shows each patch the program announces for its run screen on
    // the lab's monitor, as the run screen paints it. Empty otherwise.
    std::function<void(const platform::Notification&)> patchObserver() const;

private:
    std::unique_ptr<lab::LabApplication> m_lab;
    std::optional<platform::kits::ScopedKitInstrument> m_kitInstrument;
    std::unique_ptr<lab::LabProtocolInstruments> m_protocolInstruments;
};

}  // namespace app::program
