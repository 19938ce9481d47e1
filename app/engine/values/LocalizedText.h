#pragma once

#include <functional>

#include <QString>

namespace app::values {

// The text of a localisation key in the user-interface language: the
// program's string table entry, or the key itself when the table has none.
QString localizedText(const char* key);

// A table's label as shown: the text of the key when the label is one, else
// the label itself (UTF-8).
QString tableLabel(const char* label, bool isLocalized);

// Replaces the lookup (tests, or a program with a table of its own); an empty
// function returns to the program's string table.
void setLocalizedTextLookup(std::function<QString(const char* key)> lookup);

}  // namespace app::values
