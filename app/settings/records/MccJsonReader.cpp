/*
 * Parses calibration record text and appends the records to the caller's list. parseJSON hands the
 * older text form to its own parser; for JSON, recordFromObject fills a record from each object as
 * the key table directs, and mergeByPictureMode keeps one per picture mode. These gather in a
 * local list that is sorted and appended only at the end, so JSON that fails to parse leaves the
 * caller's list untouched.
 */
#include "MCCJSONHelper.h"

#include <type_traits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "MccKeyTable.h"
#include "MccNumberText.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "engine/values/PictureModeTable.h"

namespace app::records {
namespace {

// The number a value stands for: numbers as they are, true as 1, a numeric
// string as its leading number. Null, arrays and objects stand for none.
std::optional<double> numberOf(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    if (value.isBool()) return value.toBool() ? 1.0 : 0.0;
    if (value.isString()) return mcc::leadingNumber(value.toString().toStdString());
    return std::nullopt;
}

// Gives 0 both for a value that stands for no number and for a number that has no integer result.
std::int32_t integerOf(const QJsonValue& value) {
    const auto number = numberOf(value);
    return number ? platform::truncateClamped<std::int32_t>(*number).value_or(0) : 0;
}

float decimalOf(const QJsonValue& value) {
    const auto number = numberOf(value);
    return number ? mcc::narrowedToFloat(*number) : 0.0F;
}

// Anything but an array leaves the points as they are. Entries past the capacity are ignored, a
// shorter array leaves the remaining points alone, and a null entry becomes 0 without shifting
// those after it.
void readKneePoints(const QJsonValue& value, profileData& record) {
    if (!value.isArray()) return;
    const QJsonArray entries = value.toArray();
    const auto count = std::min<qsizetype>(entries.size(), static_cast<qsizetype>(kKneePointCapacity));
    for (qsizetype i = 0; i < count; ++i) {
        record.kneePoints[static_cast<std::size_t>(i)] = decimalOf(entries.at(i));
    }
}

void readField(const QJsonObject& object, const mcc::KeyRow& row, profileData& record) {
    const QJsonValue value = object.value(QLatin1StringView(row.key.data(), static_cast<qsizetype>(row.key.size())));
    // A missing key keeps the record's initial value; a null is present and turns a number field
    // into 0.
    if (value.isUndefined()) return;
    std::visit(
        [&](const auto& accessor) {
            using Accessor = std::decay_t<decltype(accessor)>;
            // The accessor's type picks the branch at compile time. A new field type needs a
            // branch of its own, or it falls to the last one and is read as knee points.
            if constexpr (std::is_same_v<Accessor, mcc::IntegerField>) {
                accessor(record) = integerOf(value);
            } else if constexpr (std::is_same_v<Accessor, mcc::FloatField>) {
                accessor(record) = decimalOf(value);
            } else if constexpr (std::is_same_v<Accessor, mcc::DoubleField>) {
                // Double fields pass through float as well, so 0.64 is stored as about 0.63999999.
                accessor(record) = decimalOf(value);
            } else if constexpr (std::is_same_v<Accessor, mcc::BoolField>) {
                const auto number = numberOf(value);
                accessor(record) = number && *number != 0.0;
            } else if constexpr (std::is_same_v<Accessor, mcc::StringField>) {
                // Numbers and nulls are not turned into text; the field keeps its initial value.
                if (value.isString()) accessor(record) = value.toString().toStdString();
            } else if constexpr (std::is_same_v<Accessor, mcc::ManualWhitePointField>) {
                // Read only for a manual white point; the flag is read first.
                if (record.isManualWhitePoint) accessor.field(record) = decimalOf(value);
            } else {
                readKneePoints(value, record);
            }
        },
        row.field);
}

profileData recordFromObject(const QJsonObject& object) {
    profileData record;
    record.isManualWhitePoint = false;
    // Two passes over the table put the flag ahead of the white point fields that depend on it,
    // wherever its row stands. If the key is missing, the false set above holds and those fields
    // are skipped.
    for (const mcc::KeyRow& row : mcc::keyTable()) {
        if (row.key == "isManualWhitePoint") readField(object, row, record);
    }
    for (const mcc::KeyRow& row : mcc::keyTable()) {
        if (row.key != "isManualWhitePoint") readField(object, row, record);
    }
    record.pictureMode = values::findPictureModeForInt(record.pictureMode);
    // An option outside 0..2 falls back to 0 instead of the nearest limit: 3 becomes 0, not 2.
    if (record.gammaOption < 0 || record.gammaOption > 2) record.gammaOption = 0;
    record.numberOfKneePoints = mcc::boundedKneePointCount(record.numberOfKneePoints);
    return record;
}

// One record per picture mode: the greater jsonID wins, an equal one keeps the earlier record.
void mergeByPictureMode(ProfileDataList& merged, profileData record) {
    for (profileData& existing : merged) {
        if (existing.pictureMode == record.pictureMode) {
            // For one mode with jsonIDs 2, 7 and 7 in text order, the second record replaces the
            // first and the third is dropped.
            if (record.jsonID > existing.jsonID) existing = std::move(record);
            return;
        }
    }
    merged.push_back(std::move(record));
}

}  // namespace

std::int32_t MCCJSONHelper::parseJSON(const std::optional<std::string>& text, ProfileDataList* parsedData) {
    if (!text || text->empty() || parsedData == nullptr) return 1;
    if (isOldMCCFormat(*text)) return parseOldFormatMCC(*text, *parsedData);

    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text->data(), static_cast<qsizetype>(text->size())), &parseError);
    if (document.isNull()) {
        // A JSON array followed by "#" and older-form records.
        if (mcc::startsWithJsonArray(*text) && text->find('#') != std::string::npos &&
            text->find("::") != std::string::npos) {
            return parseOldFormatMCC(*text, *parsedData);
        }
        LV_LOG("Calibration records do not parse: %s", parseError.errorString().toStdString().c_str());
        return 1;
    }
    // A single record object at the top level is refused too; records must stand in an array.
    if (!document.isArray() || document.array().isEmpty()) return 1;

    ProfileDataList merged;
    for (const QJsonValue& element : document.array()) {
        // Elements that are not objects are skipped, and the parse fails only if no object is
        // left.
        if (element.isObject()) mergeByPictureMode(merged, recordFromObject(element.toObject()));
    }
    if (merged.empty()) return 1;
    sortCalibrationData(merged);
    // Merging covers this text only: a record already in `parsedData` stays even if a new one has
    // the same picture mode.
    parsedData->insert(parsedData->end(), merged.begin(), merged.end());
    return 0;
}

}  // namespace app::records
