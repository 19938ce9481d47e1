#pragma once

// The auto-launch helper Wakeling, which starts the program at login.
namespace app::program::auto_launch_helper {

// Whether it runs (owns its bus name).
bool isRunning();

// Turns its login item on (its autostart entry; it starts when it does not
// run). False, with the reason logged, when the entry was not written.
bool enableLoginItem();

}  // namespace app::program::auto_launch_helper
