/*
 * Maps the record's members to the names they travel under and converts between them and
 * platform::Value with type checks. One constant table pairs each name with a role and a pointer
 * to member. findAutoTestProperty looks a name up; setProperty and propertyValue take the entry
 * and visit its pointer with Setter or Getter, whose overload for the member's type does the work.
 * A new member type needs a PropertyField alternative, a PropertyKind at the same position and an
 * overload in both visitors.
 */
#include "autotest/AutoTestProperties.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/IsoDate.h"

namespace app::autotest {
namespace {

// Size and list must change together: with more than 70 entries this does not compile, but with
// fewer the rest would silently become entries with an empty name and a null member pointer. The
// entries follow the record's declaration, and the complete reply is filled in this order. Each
// name is spelled like its member, because it is the key in the request and the reply.
const std::array<PropertyInfo, 70> kProperties{{
    {"monitorName", PropertyRole::Echoed, &Record::monitorName},
    {"calibrator", PropertyRole::Read, &Record::calibrator},
    {"tabNumber", PropertyRole::Read, &Record::tabNumber},
    {"tab", PropertyRole::Read, &Record::tab},
    {"targetPictureMode", PropertyRole::Read, &Record::targetPictureMode},
    {"targetGamut", PropertyRole::Read, &Record::targetGamut},
    {"targetBrightness", PropertyRole::Read, &Record::targetBrightness},
    {"targetBrightnessTolerance", PropertyRole::Echoed, &Record::targetBrightnessTolerance},
    {"targetColorTemperature", PropertyRole::Read, &Record::targetColorTemperature},
    {"targetColorTemperatureTolerance", PropertyRole::Echoed, &Record::targetColorTemperatureTolerance},
    {"targetGamma", PropertyRole::Read, &Record::targetGamma},
    {"targetGammaTolerance", PropertyRole::Echoed, &Record::targetGammaTolerance},
    {"calibrationStartTime", PropertyRole::Written, &Record::calibrationStartTime},
    {"calibrationTime", PropertyRole::Written, &Record::calibrationTime},
    {"targetTime", PropertyRole::Echoed, &Record::targetTime},
    {"targetTime_OK_NG", PropertyRole::Echoed, &Record::targetTime_OK_NG},
    {"calibrationResultBrightness", PropertyRole::Written, &Record::calibrationResultBrightness},
    {"calibrationResultBrightnessDeviation", PropertyRole::Written, &Record::calibrationResultBrightnessDeviation},
    {"calibrationResultBrightness_OK_NG", PropertyRole::Echoed, &Record::calibrationResultBrightness_OK_NG},
    {"calibrationResultColorTemperature", PropertyRole::Written, &Record::calibrationResultColorTemperature},
    {"calibrationResultColorTemperatureDeviation", PropertyRole::Written, &Record::calibrationResultColorTemperatureDeviation},
    {"calibrationResultColorTemperature_OK_NG", PropertyRole::Echoed, &Record::calibrationResultColorTemperature_OK_NG},
    {"calibrationResultGamma", PropertyRole::Written, &Record::calibrationResultGamma},
    {"calibrationResultGammaDeviation", PropertyRole::Written, &Record::calibrationResultGammaDeviation},
    {"calibrationResultGamma_OK_NG", PropertyRole::Echoed, &Record::calibrationResultGamma_OK_NG},
    {"validationBrightness", PropertyRole::Written, &Record::validationBrightness},
    {"validationBrightnessDeviation", PropertyRole::Written, &Record::validationBrightnessDeviation},
    {"validationBrightness_OK_NG", PropertyRole::Echoed, &Record::validationBrightness_OK_NG},
    {"validationColorTemperature", PropertyRole::Written, &Record::validationColorTemperature},
    {"validationColorTemperatureDeviation", PropertyRole::Written, &Record::validationColorTemperatureDeviation},
    {"validationColorTemperature_OK_NG", PropertyRole::Echoed, &Record::validationColorTemperature_OK_NG},
    {"validationGamma", PropertyRole::Written, &Record::validationGamma},
    {"validationGammaDeviation", PropertyRole::Written, &Record::validationGammaDeviation},
    {"validationGamma_OK_NG", PropertyRole::Echoed, &Record::validationGamma_OK_NG},
    {"validationDeltaE", PropertyRole::Written, &Record::validationDeltaE},
    {"validationDeltaEOfWhitePoint", PropertyRole::Written, &Record::validationDeltaEOfWhitePoint},
    {"validationDeltaE_OK_NG", PropertyRole::Echoed, &Record::validationDeltaE_OK_NG},
    {"bIsSimpleVersion", PropertyRole::Echoed, &Record::bIsSimpleVersion},
    {"eProfileType", PropertyRole::Echoed, &Record::eProfileType},
    {"eICCVersionInformation", PropertyRole::Echoed, &Record::eICCVersionInformation},
    {"iTargetBrightness", PropertyRole::Echoed, &Record::iTargetBrightness},
    {"iColorTemperature", PropertyRole::Echoed, &Record::iColorTemperature},
    {"fGamma", PropertyRole::Echoed, &Record::fGamma},
    {"bIsWindowsOS", PropertyRole::Echoed, &Record::bIsWindowsOS},
    {"stColorSpaceInformation", PropertyRole::Echoed, &Record::stColorSpaceInformation},
    {"fWhitePointX", PropertyRole::WrittenThenRead, &Record::fWhitePointX},
    {"fWhitePointY", PropertyRole::WrittenThenRead, &Record::fWhitePointY},
    {"eInputProfileGamutName", PropertyRole::Echoed, &Record::eInputProfileGamutName},
    {"d_DICOM_Max_Brightness", PropertyRole::Echoed, &Record::d_DICOM_Max_Brightness},
    {"d_DICOM_Min_Brightness", PropertyRole::Echoed, &Record::d_DICOM_Min_Brightness},
    {"d_HDR_Max_Brightness", PropertyRole::Echoed, &Record::d_HDR_Max_Brightness},
    {"d_HDR_Min_Brightness", PropertyRole::Echoed, &Record::d_HDR_Min_Brightness},
    {"RedX1", PropertyRole::Read, &Record::RedX1},
    {"RedY1", PropertyRole::Read, &Record::RedY1},
    {"GreenX2", PropertyRole::Read, &Record::GreenX2},
    {"GreenY2", PropertyRole::Read, &Record::GreenY2},
    {"BlueX3", PropertyRole::Read, &Record::BlueX3},
    {"BlueY3", PropertyRole::Read, &Record::BlueY3},
    {"eColorPatchPosition", PropertyRole::Echoed, &Record::eColorPatchPosition},
    {"bInternalPatternSupported", PropertyRole::Echoed, &Record::bInternalPatternSupported},
    {"nIs3DLUTCalibrationSupported", PropertyRole::Echoed, &Record::nIs3DLUTCalibrationSupported},
    {"e3DLUToption", PropertyRole::Read, &Record::e3DLUToption},
    {"bSelectPictureModeSupported", PropertyRole::Echoed, &Record::bSelectPictureModeSupported},
    {"eSelectedPictureMode", PropertyRole::Echoed, &Record::eSelectedPictureMode},
    {"eTargetRunMode", PropertyRole::Echoed, &Record::eTargetRunMode},
    {"eInputHDROption", PropertyRole::Read, &Record::eInputHDROption},
    {"fSystemGamma", PropertyRole::Read, &Record::fSystemGamma},
    {"ePeakBrightnessOption", PropertyRole::Echoed, &Record::ePeakBrightnessOption},
    {"fKneePointList", PropertyRole::Read, &Record::fKneePointList},
    {"nNumberofKneePoints", PropertyRole::Read, &Record::nNumberofKneePoints},
}};

// Returns false so that an overload can refuse in one return statement. A caller that passes a
// null why just gets no reason.
bool refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// Integers count as numbers, so a request may send 2 where 2.0 is meant. NaN and infinity give
// nothing. An integer beyond 2^53 may be rounded on its way into the double.
std::optional<double> finiteNumber(const platform::Value& value) {
    if (value.isInteger()) return static_cast<double>(value.toInteger());
    if (value.isReal() && std::isfinite(value.toReal())) return value.toReal();
    return std::nullopt;
}

// A float widens to double without change, so one test serves both member types.
bool isFinite(double value) { return std::isfinite(value); }

// One overload for each alternative of PropertyField, picked by std::visit. Each checks first and
// assigns last, so a refused value leaves the member as it was. It holds references to the record
// and the value and must not outlive the call that builds it.
struct Setter {
    Record& record;
    const platform::Value& value;
    std::string* why;

    bool operator()(std::int32_t Record::*field) const {
        if (!value.isInteger()) return refuse(why, "an integer is expected, not " + std::string(value.kindName()));
        const std::int64_t number = value.toInteger();
        // Compared in 64 bits before narrowing: 2147483647 is stored, while 2147483648 is refused
        // instead of turning into a negative number.
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
            return refuse(why, "the integer " + std::to_string(number) + " is outside the 32-bit range");
        }
        record.*field = static_cast<std::int32_t>(number);
        return true;
    }
    bool operator()(float Record::*field) const {
        const auto number = finiteNumber(value);
        if (!number) return refuse(why, "a finite number is expected, not " + std::string(value.kindName()));
        // Has to come before the cast: 1e39 is finite as a double but above the largest float,
        // about 3.4e38, and converting it would be undefined behaviour. Values within the range
        // may still lose digits.
        if (std::fabs(*number) > std::numeric_limits<float>::max()) return refuse(why, "the number is too large");
        record.*field = static_cast<float>(*number);
        return true;
    }
    bool operator()(double Record::*field) const {
        const auto number = finiteNumber(value);
        if (!number) return refuse(why, "a finite number is expected, not " + std::string(value.kindName()));
        record.*field = *number;
        return true;
    }
    bool operator()(bool Record::*field) const {
        if (!value.isBool()) return refuse(why, "a boolean is expected, not " + std::string(value.kindName()));
        record.*field = value.toBool();
        return true;
    }
    bool operator()(std::optional<std::string> Record::*field) const {
        if (value.isString()) {
            record.*field = value.toString();
        } else if (value.isDate()) {
            // Refusing a date here would reject a valid text, such as a tab name, merely because
            // it reads like one.
            record.*field = platform::formatIsoDate(*value.toDate());
        } else {
            return refuse(why, "a text is expected, not " + std::string(value.kindName()));
        }
        return true;
    }
    bool operator()(platform::Date Record::*field) const {
        // Nothing is parsed here: a text that did not arrive as a date is refused even if it
        // spells one.
        if (!value.isDate()) return refuse(why, "an ISO 8601 date is expected, not " + std::string(value.kindName()));
        record.*field = *value.toDate();
        return true;
    }
    bool operator()(platform::Value::Array Record::*field) const {
        if (!value.isArray()) return refuse(why, "an array of numbers is expected, not " + std::string(value.kindName()));
        // The whole list is checked before it is copied, so one bad item refuses all of it: 10,
        // 20, NaN keeps the old list. An empty array passes, and the length is not compared with
        // nNumberofKneePoints.
        for (const platform::Value& item : value.toArray()) {
            if (!finiteNumber(item)) return refuse(why, "an array of finite numbers is expected");
        }
        record.*field = value.toArray();
        return true;
    }
};

// The reading counterpart of Setter. std::nullopt means there is nothing to send, which leaves the
// key out of the complete reply. Integers, flags, dates and the list always give a value.
struct Getter {
    const Record& record;

    std::optional<platform::Value> operator()(std::int32_t Record::*field) const { return platform::Value(record.*field); }
    std::optional<platform::Value> operator()(float Record::*field) const {
        if (!isFinite(record.*field)) return std::nullopt;
        return platform::Value(record.*field);
    }
    std::optional<platform::Value> operator()(double Record::*field) const {
        if (!isFinite(record.*field)) return std::nullopt;
        return platform::Value(record.*field);
    }
    std::optional<platform::Value> operator()(bool Record::*field) const { return platform::Value(record.*field); }
    std::optional<platform::Value> operator()(std::optional<std::string> Record::*field) const {
        // An empty text still counts as a value and is sent; only a text that was never set is
        // left out.
        if (!(record.*field)) return std::nullopt;
        return platform::Value(*(record.*field));
    }
    std::optional<platform::Value> operator()(platform::Date Record::*field) const { return platform::Value(record.*field); }
    // The items go out without another check, so code that fills the list without Setter must keep
    // them finite.
    std::optional<platform::Value> operator()(platform::Value::Array Record::*field) const {
        return platform::Value(record.*field);
    }
};

}  // namespace

// A view of the constant table; nothing is copied, and the caller owns nothing.
std::span<const PropertyInfo> autoTestProperties() { return kProperties; }

// A linear, case-sensitive search: "tabNumber" is found, "TabNumber" is not. The pointer leads
// into the constant table, so it stays valid and must not be deleted. Test it for null before
// passing the entry on, because setProperty and propertyValue take a reference.
const PropertyInfo* findAutoTestProperty(std::string_view name) {
    for (const PropertyInfo& property : kProperties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

// The role is not looked at: a Written property such as calibrationTime can be set from a value
// too, so a caller to whom the role matters must check it first. why is written only on a refusal
// and otherwise keeps its old content.
bool setProperty(Record& record, const PropertyInfo& property, const platform::Value& value, std::string* why) {
    return std::visit(Setter{record, value, why}, property.field);
}

// Leaves the record unchanged and ignores the role as well, so echoed and measured properties are
// read alike.
std::optional<platform::Value> propertyValue(const Record& record, const PropertyInfo& property) {
    return std::visit(Getter{record}, property.field);
}

}  // namespace app::autotest
