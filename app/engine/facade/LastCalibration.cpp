/*
 * Looks up when and with which instrument the current monitor was last calibrated, and turns the
 * date into display text. The monitor's serial number selects the calibration mode, and the mode
 * selects the record that holds the instrument type.
 */
#include "facade/LastCalibration.h"

#include <chrono>

#include "displays/MonitorManagement.h"
#include "facade/OrbelEngine.h"
#include "platform/Logger.h"
#include "records/ProfileManagementHandler.h"
#include "usb/InstrumentTexts.h"

namespace app::facade {

QString lastCalibratedDateText(const QDateTime& calibrated) {
    if (!calibrated.isValid()) return {};
    const QDate date = calibrated.date();
    const QTime time = calibrated.time();
    return QString::fromStdString(
        usb::lastCalibratedText({date.year(), date.month(), date.day(), time.hour(), time.minute()}));
}

std::pair<std::int32_t, std::string> fetchLastCalibratedDate(const OrbelEngine& engine) {
    const auto names = engine.currentMonitorNames();
    if (!names || names->serialNumber.empty()) return {0, {}};
    // The shared pointer keeps the handler alive through the three reads below, even if an engine
    // stop drops it meanwhile.
    const auto handler = engine.readProfileManagementHandler();
    if (handler == nullptr) return {0, {}};
    const records::profileMetaData metaData = handler->getLastCalibratedFileMetaData();
    const std::int32_t mode = handler->getLatestCalibrationMode(names->serialNumber);
    const std::int32_t type = handler->getLastCalibratedData(1, mode).calibratorType;
    if (!metaData.creationDate) return {type, {}};
    // The result is in local time. Cutting to whole seconds loses nothing visible, as the text
    // ends at the minutes.
    const QDateTime created = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(metaData.creationDate->time_since_epoch()).count());
    const QString text = lastCalibratedDateText(created);
    platform::log::plain("Current Date:: %s", text.toStdString().c_str());
    return {type, text.toStdString()};
}

}  // namespace app::facade
