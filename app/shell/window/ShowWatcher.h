#pragma once

#include <functional>

class QWidget;

namespace app::window {

// Calls `shown` each time `view` is shown, for as long as the view lives.
void onEachShow(QWidget* view, std::function<void()> shown);
// Calls `resized` each time `view` gets a new size, for as long as the view lives.
void onEachResize(QWidget* view, std::function<void()> resized);

}  // namespace app::window
