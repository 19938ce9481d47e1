/*
 * Turns a list of profile records into one JSON array of objects. serializeToJSON walks the list,
 * appendRecord walks the shared key table for each record, and appendValue picks the text form
 * from the accessor type held in the table row. The order and spelling of the keys therefore come
 * from the table alone. Numbers that are not finite are written as zero, so the text never holds a
 * NaN or infinity that JSON cannot express.
 */
#include "MCCJSONHelper.h"

#include <cmath>
#include <type_traits>

#include "MccKeyTable.h"
#include "MccNumberText.h"

namespace app::records {
namespace {

void appendValue(std::string& out, profileData& record, const mcc::KeyField& field) {
    std::visit(
        [&](const auto& accessor) {
            using Accessor = std::decay_t<decltype(accessor)>;
            // A new alternative of KeyField needs its own branch here, because the final else
            // takes whatever is left and would write it as knee points.
            if constexpr (std::is_same_v<Accessor, mcc::IntegerField>) {
                mcc::appendInteger(out, MCCJSONHelper::isIntNan(accessor(record)));
            } else if constexpr (std::is_same_v<Accessor, mcc::FloatField>) {
                mcc::appendDecimal(out, MCCJSONHelper::isFloatNan(accessor(record)));
            } else if constexpr (std::is_same_v<Accessor, mcc::DoubleField>) {
                mcc::appendDecimal(out, mcc::narrowedToFloat(accessor(record)));
            } else if constexpr (std::is_same_v<Accessor, mcc::BoolField>) {
                out.push_back(accessor(record) ? '1' : '0');
            } else if constexpr (std::is_same_v<Accessor, mcc::StringField>) {
                mcc::appendJsonString(out, accessor(record).value_or(std::string()));
            } else if constexpr (std::is_same_v<Accessor, mcc::ManualWhitePointField>) {
                if (record.isManualWhitePoint) {
                    mcc::appendDecimal(out, mcc::narrowedToFloat(accessor.field(record)));
                } else {
                    out.append("0.0");
                }
            } else {
                // The count is bounded before it indexes the fixed array: a count of 12 writes 10
                // points and a count of -1 writes "[]".
                out.push_back('[');
                const std::int32_t count = mcc::boundedKneePointCount(record.numberOfKneePoints);
                for (std::int32_t i = 0; i < count; ++i) {
                    if (i > 0) out.push_back(',');
                    mcc::appendDecimal(out, MCCJSONHelper::isFloatNan(record.kneePoints[static_cast<std::size_t>(i)]));
                }
                out.push_back(']');
            }
        },
        field);
}

void appendRecord(std::string& out, profileData& record) {
    out.push_back('{');
    bool isFirst = true;
    for (const mcc::KeyRow& row : mcc::keyTable()) {
        if (!isFirst) out.push_back(',');
        isFirst = false;
        out.push_back('"');
        // Keys go out unescaped, so a key in the table must not contain a quote, a backslash or a
        // control character.
        out.append(row.key);
        out.append("\":");
        appendValue(out, record, row.field);
    }
    out.push_back('}');
}

}  // namespace

// The list is a copy, which gives the table's accessors the mutable records they ask for without
// touching the caller's. An empty list gives "[]".
std::int32_t MCCJSONHelper::serializeToJSON(ProfileDataList list, std::string& jsonString) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text.push_back(',');
        appendRecord(text, list[i]);
    }
    text.push_back(']');
    jsonString = std::move(text);
    return 0;
}

std::int32_t MCCJSONHelper::isIntNan(std::int32_t value) {
    return value;
}

float MCCJSONHelper::isFloatNan(float value) {
    return std::isfinite(value) ? value : 0.0F;
}

}  // namespace app::records
