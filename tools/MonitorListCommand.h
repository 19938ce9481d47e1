#pragma once

namespace driver {

// --list-monitors: prints the monitors the monitor-control SDK reaches, the
// virtual lab's when LUMIVANE_LAB names a lab, real ones over DDC/CI
// otherwise. Exit status: 0 when a monitor answers, 1 when none does (why on
// standard error), 2 when the lab cannot be loaded.
int listMonitors();

}  // namespace driver
