#pragma once

#include <functional>

class QWidget;

namespace app::window {

// Calls `shown` each time `view` is shown, for as long as the view lives.
void onEachShow(QWidget* view, std::function<void()> shown);

}  // namespace app::window
