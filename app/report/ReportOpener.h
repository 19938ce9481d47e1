#pragma once

#include <QString>

namespace app::report {

// Shows a finished report to the user.
class ReportOpener {
public:
    virtual ~ReportOpener() = default;
    virtual void open(const QString& path) = 0;
};

// Opens the file in the desktop's default PDF viewer; the viewer's answer is not awaited.
class DesktopReportOpener final : public ReportOpener {
public:
    void open(const QString& path) override;
};

}  // namespace app::report
