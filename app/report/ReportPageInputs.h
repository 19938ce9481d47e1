#pragma once

#include <QString>

#include "report/ReportColors.h"

struct MainViewData;
struct ValidationResultInfo;

namespace app::report {

// What the report's pages read: the validation result, the targets of the
// calibration it checked, the texts of the summary's information lines
// (empty when absent) and the colours of the tables.
struct ReportPageInputs {
    const ValidationResultInfo& result;
    const MainViewData& calibration;  // calibration mode and HDR option
    bool manualWhitePoint = false;    // of the program's own last calibration data
    QString calibrationDate;
    QString instrumentName;
    QString monitorName;
    ReportColors colors;
};

}  // namespace app::report
