#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace autotest_driver {

// A request's user info with the D-Bus type of each value chosen by the caller.
//
// Arguments are `key=value` or `key:type=value`. The type is one D-Bus code:
// y n q i u x t (integers of each width), d (real), b ("true"/"false"),
// s (text; a date is an ISO 8601 text), av (numbers separated by commas).
// Without a type: an integer is i, another number d, true/false b, else s.
// A JSON object gives the same: integers i (x beyond 32 bits), other numbers
// d, booleans b, texts s, arrays of numbers av.
// Each function answers false, with the reason, on input it cannot use.
bool addArgument(const QString& argument, QVariantMap& request, QString* why);
bool addJsonObject(const QByteArray& json, QVariantMap& request, QString* why);

}  // namespace autotest_driver
