#pragma once

#include <memory>

namespace lab {
class LabApplication;
class LabProtocolInstruments;
}
namespace app::usb {
class InstrumentList;
}

namespace app::program {

// The running program: its back ends, the engine facade, the hub, the tray,
// the application delegate and what connects them. Made on the main thread
// after the application object; ends them in reverse order.
class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The first start-up stage; the rest follows from the event loop.
    void start();

    // The virtual lab the program runs on; null on real devices.
    lab::LabApplication* labApplication() const;
    // The lab's instruments that speak their own protocol; null on real devices.
    lab::LabProtocolInstruments* labProtocolInstruments() const;
    // The attached instruments and the user's selection.
    usb::InstrumentList& instrumentList() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace app::program
