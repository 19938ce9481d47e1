#pragma once

#include <QDateTime>
#include <QString>

namespace app::report {

// The last-calibration date as the report prints it: "yyyy.MM.dd AM hh:mm" on
// a 12-hour clock, where 0:xx is "12:xx AM" and 12:xx is "12:xx PM".
// An invalid date gives the empty text.
QString lastCalibratedDateText(const QDateTime& calibrated);

}  // namespace app::report
