#pragma once

#include <cstdint>

#include "shell/hub/IMainWindowController.h"

namespace app::program {

// What the application delegate asks of the main window controller besides
// what the hub asks.
class IProgramMainWindow : public IMainWindowController {
public:
    virtual bool isWindowVisible() const = 0;
    // Ends the busy animation of the engine start.
    virtual void removeAnimation() = 0;
    // Checks the screen resolution the window needs; source 0 is the start-up.
    virtual void showResolutionWindow(std::int32_t source) = 0;
    // The window's last work before the program ends.
    virtual void cleanup() = 0;
};

}  // namespace app::program
