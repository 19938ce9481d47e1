#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <QDateTime>
#include <QString>

namespace app::facade {

class OrbelEngine;

// The last-calibration date as the screens and the report show it:
// "yyyy.MM.dd AM hh:mm" on a 12-hour clock, where 0:xx is "12:xx AM" and
// 12:xx is "12:xx PM". An invalid date gives the empty text.
QString lastCalibratedDateText(const QDateTime& calibrated);

// The instrument type and the date text of the current monitor's last
// calibration, from its calibration record; type 0 and no text when the
// monitor has no serial number, the engine no profile handler or the record
// file no date.
std::pair<std::int32_t, std::string> fetchLastCalibratedDate(const OrbelEngine& engine);

}  // namespace app::facade
