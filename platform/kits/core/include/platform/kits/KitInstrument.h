#pragma once

#include <memory>
#include <optional>
#include <string_view>

// The instrument every kit talks to. On this platform the vendors' kits are
// not available: each kit's calls are answered by the instrument installed
// here (the virtual lab's, when the lab is on). With none installed a kit
// finds no instrument.
namespace platform::kits {

struct KitXyz {
    double X = 0.0;
    double Y = 0.0;  // cd/m^2
    double Z = 0.0;
};

class IKitInstrument {
public:
    virtual ~IKitInstrument() = default;

    // One reading of what the instrument sees; nothing when it fails.
    virtual std::optional<KitXyz> measure() = 0;
    virtual void setMeasuringTime(double seconds) = 0;
    // Self-calibration (dark reading, zero calibration); true when it succeeded.
    virtual bool calibrate() = 0;
};

// Every kit answers from this instrument from the next call on. An empty
// pointer removes it: the kits then find no instrument.
void installInstrument(std::shared_ptr<IKitInstrument> instrument);
std::shared_ptr<IKitInstrument> installedInstrument();

// How many instruments of `kit` are attached: what the script says for it,
// else one when an instrument is installed and none otherwise.
int attachedInstruments(std::string_view kit);

// Installs an instrument for as long as it is in scope, then restores the previous one.
class ScopedKitInstrument {
public:
    explicit ScopedKitInstrument(std::shared_ptr<IKitInstrument> instrument);
    ~ScopedKitInstrument();
    ScopedKitInstrument(const ScopedKitInstrument&) = delete;
    ScopedKitInstrument& operator=(const ScopedKitInstrument&) = delete;

private:
    std::shared_ptr<IKitInstrument> m_previous;
};

}  // namespace platform::kits
