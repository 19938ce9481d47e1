#pragma once

#include <QString>

namespace app::report {

// Shows a finished report to the user; answers whether a viewer took it.
class ReportOpener {
public:
    virtual ~ReportOpener() = default;
    virtual bool open(const QString& path) = 0;
};

// Opens the file in the desktop's default PDF viewer; false when the desktop
// has none to hand it to. The viewer's own answer is not awaited.
class DesktopReportOpener final : public ReportOpener {
public:
    bool open(const QString& path) override;
};

}  // namespace app::report
