#pragma once

#include <string_view>

#include <QImage>

namespace app::report {

// One of the generated pictures the graphs and the chart view draw over; an
// empty image, logged once, for a name the program does not hold.
QImage reportArtwork(std::string_view name);

}  // namespace app::report
