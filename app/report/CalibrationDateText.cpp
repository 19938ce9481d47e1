/*
 * Formats the date by hand, so the text does not vary with the system locale.
 */
#include "report/CalibrationDateText.h"

namespace app::report {

QString lastCalibratedDateText(const QDateTime& calibrated) {
    if (!calibrated.isValid()) return {};
    const QDate date = calibrated.date();
    const QTime time = calibrated.time();
    const int hour = time.hour();
    // Hours 0 and 12 both leave remainder 0 and must print as 12; 13 gives 1.
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    return QString::asprintf("%02d.%02d.%02d %s %02d:%02d", date.year(), date.month(), date.day(),
                             hour < 12 ? "AM" : "PM", clockHour, time.minute());
}

}  // namespace app::report
