#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace app::setup {

// The profile chooser of the set-up tabs: a window-modal file dialog over
// `parent`'s window for one "*.icc" or "*.icm" file, starting in `folder`. It
// returns at once; `done` gets the chosen file, or nothing when cancelled.
void openProfileChooser(QWidget* parent, const QString& folder, std::function<void(std::optional<QString> file)> done);

}  // namespace app::setup
