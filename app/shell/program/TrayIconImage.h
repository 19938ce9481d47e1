#pragma once

#include <QIcon>

namespace app::program {

// The program's tray icon ("ic_title_orbel"), drawn in code.
QIcon trayIconImage();

}  // namespace app::program
