#pragma once

#include <cstdint>
#include <optional>

#include <QString>

// The keystroke rules of the set-up tabs' numeric fields, without widgets:
// each takes the field's text and its last accepted text and answers what the
// field shows next and what, if anything, reaches the target.
namespace app::setup {

// ASCII decimal digits only (the empty text included): the digits the fields'
// parse reads. A digit of another script would stay in the field while the
// target took 0 for it (a pasted "0.\u0661\u0662" would show 0.1 and commit 0).
bool isDecimalNumber(const QString& text);
// Non-empty and ASCII decimal digits only.
bool isNumeric(const QString& text);

// What a brightness field's text asks of the slider.
struct BrightnessRequest {
    std::int32_t value = 0;
    bool excludeBoundary = false;  // true: ignore a value outside the slider's range; false: clamp it
};
struct BrightnessStep {
    QString text;                              // what the field shows
    std::optional<QString> accepted;           // the new last accepted text
    std::optional<BrightnessRequest> request;  // a move of the slider
};
// Begin and change (`ending` false) or end of editing (true). With `allowMax`
// "m", "ma" and "max" (any case) are taken too, "max" standing for 1000.
BrightnessStep brightnessKeystroke(const QString& text, const QString& lastAccepted, bool ending,
                                   int maxLength = 3, bool allowMax = true);

// A digits-only field such as the contrast white value.
struct DigitsStep {
    QString text;
    std::optional<QString> accepted;
};
DigitsStep digitsKeystroke(const QString& text, const QString& lastAccepted, bool ending, int maxLength = 5);

// Chromaticity fields show "0." and up to four digits.
struct ChromaticityStep {
    QString text;
    std::optional<QString> acceptedDigits;  // the new last accepted digits
    bool commit = false;                    // the value reaches the target
};
// The digits an entry starts from, when the field becomes the editor.
std::optional<QString> chromaticityBegin(const QString& text);
// A refused fraction shows "0." and the last accepted digits, or "0." alone without `keepDigitsOnRefusal`.
ChromaticityStep chromaticityChange(const QString& text, const std::optional<QString>& lastDigits,
                                    bool keepDigitsOnRefusal = true);
ChromaticityStep chromaticityEnd(const QString& text, const std::optional<QString>& lastDigits);

}  // namespace app::setup
