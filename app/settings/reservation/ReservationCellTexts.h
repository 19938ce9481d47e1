#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "platform/Value.h"
#include "settings/reservation/ReservationRecords.h"

namespace app::reservation {

// What a cell shows when its stored value is of the wrong kind, or when the
// record it would come from does not exist.
QString unreadableText();

// The texts of the target table and of the previous-reservation table.
struct TargetTableTexts {
    QString pictureMode;
    QString gamut;
    QString brightness;
    QString colorTemp;
    QString gammaCaptionKey;  // localisation key of the gamma row's caption
    QString gamma;
    QString red;
    QString green;
    QString blue;
    std::optional<QString> calibrationMode;  // none: the cell keeps its text
};

TargetTableTexts targetTableTexts(const StoredReservationTarget& target);

// "(DICOM)", "(1DLUT)", "(3DLUT)", "(HDR)" for the modes 1 to 4; none otherwise.
std::optional<QString> calibrationModeText(std::int32_t mode);

// The last-result table after a run that did not fail.
struct ResultTableTexts {
    QString completedTime;
    QString targetBrightness;
    QString resultBrightness;
    QString brightnessDeviation;
    QString targetColorTemp;
    QString resultColorTemp;
    QString colorTempDeviation;
    QString gammaCaptionKey;
    QString targetGamma;
    QString resultGamma;
    std::optional<QString> gammaDeviation;   // none: the cell keeps its text (an HDR run)
    bool hdrLineOpen = false;
    std::optional<QString> averageDeltaITP;  // the HDR line, for an HDR run
};

// `target` is the target to reserve: its mode decides how the target brightness reads.
ResultTableTexts resultTableTexts(const StoredReservationResult& result, const StoredReservationTarget& target);

// The message of a stored error code of the last automatic calibration; none outside 1 to 6.
std::optional<QString> lastCalibrationErrorMessage(std::int32_t code);

// The target column of the error view. The HDR gamma comes from the last
// result; the other values from the previous reservation, "--" without one.
struct ErrorTargetTexts {
    QString gamma;
    QString colorTemp;
    QString brightness;
};

ErrorTargetTexts errorTargetTexts(const StoredReservationResult& result, const StoredReservationTarget* previous);

// "yyyy-MM-dd HH:mm" in local time.
QString scheduleDateText(platform::Date date);

}  // namespace app::reservation
