#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "displays/DisplaySource.h"
#include "displays/ScreenList.h"

namespace app::displays {

// The virtual lab's monitor: one display, on the primary screen, whose EDID is
// the lab monitor's.
class LabDisplaySource final : public IDisplaySource {
public:
    // The connector name used when there is no screen to stand on.
    static constexpr const char* kHeadlessConnector = "LAB-1";

    LabDisplaySource(const IScreenList& screens, std::vector<std::uint8_t> edid);

    DisplayListing listDisplays() override;

private:
    const IScreenList& m_screens;
    std::vector<std::uint8_t> m_edid;
};

// The source the program uses: the lab when LUMIVANE_LAB names one, the
// desktop's displays otherwise. A lab description that cannot be loaded gives
// a lab display without EDID (so no supported monitor), and is logged.
std::unique_ptr<IDisplaySource> makeDisplaySourceFromEnvironment(const IScreenList& screens);

}  // namespace app::displays
