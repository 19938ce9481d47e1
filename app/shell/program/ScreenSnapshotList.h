#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include <QObject>

#include "displays/ScreenList.h"

namespace app::program {

// The desktop's screens as the main thread last saw them, readable from the
// engine's start queue. It follows Qt's screen changes on the main thread.
class ScreenSnapshotList final : public QObject, public displays::IScreenList {
    Q_OBJECT
public:
    // Made on the main thread, after the GUI application object.
    ScreenSnapshotList();

    std::optional<std::vector<displays::ScreenSnapshot>> screens() const override;

private:
    void refresh();

    mutable std::mutex m_mutex;
    std::optional<std::vector<displays::ScreenSnapshot>> m_screens;
};

}  // namespace app::program
