#pragma once

namespace app::settings::updates {

// The accessibility bus says a screen reader runs: the AT-SPI property
// org.a11y.Status.ScreenReaderEnabled of "org.a11y.Bus" on the session bus.
// No session bus, no accessibility bus or no answer within a second: off.
// Never starts the accessibility bus. Safe from any thread.
bool isScreenReaderEnabled();

}  // namespace app::settings::updates
