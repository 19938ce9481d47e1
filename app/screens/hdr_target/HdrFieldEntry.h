#pragma once

#include <optional>

#include <QString>

// What the HDR tab's text fields accept while typed into and when editing
// ends: the set-up tabs' keystroke rules, plus the knee-point rule and the HDR
// brightness commit. Each field has its own entry object, so it keeps its own
// last accepted text: a fraction typed in one field never completes another.
// Digits are ASCII 0-9; pasted text passes the same filter as typed text.
namespace app::hdrtarget {

enum class HdrFieldKind {
    Knee,           // "n." with n at most 100, then one typed fraction digit (a paste keeps all but its last)
    Brightness,     // at most three characters: digits, or "m", "ma", "max"
    ContrastWhite,  // at most five digits while typing
    WhitePoint,     // "0." then at most four fraction digits
};

// What a callback does to its field and to the screen.
struct EntryOutcome {
    enum class Effect {
        None,
        KneeValue,        // move the row's slider to `kneeValue` (rewrite the text at end of editing)
        WhitePoint,       // take the white point fields into the target, refresh the summary
        BrightnessValue,  // apply `brightness` (cd/m²) through the peak-level limit
    };
    QString text;        // what the field shows afterwards
    Effect effect = Effect::None;
    float kneeValue = 0.0F;
    int brightness = 0;
    bool redraw = true;  // mark the field for redrawing
};

class HdrFieldEntry {
public:
    explicit HdrFieldEntry(HdrFieldKind kind) : m_kind(kind) {}

    HdrFieldKind kind() const { return m_kind; }

    // The field's text as the screen set it (its starting value).
    void setAcceptedText(const QString& text);
    // Brightness: the text shown after a brightness was applied, put back by an empty entry.
    void setCommittedText(const QString& text) { m_committed = text; }

    EntryOutcome beginEditing(const QString& text);
    EntryOutcome change(const QString& text);
    EntryOutcome endEditing(const QString& text, const QString& localizedMax);

    const QString& rememberedText() const { return m_remembered; }

private:
    EntryOutcome changeKnee(const QString& text);
    EntryOutcome changeWhitePoint(const QString& text);
    EntryOutcome filterDigits(const QString& text, bool ending);
    EntryOutcome filterBrightness(const QString& text);
    EntryOutcome endBrightness(const QString& text, const QString& localizedMax);
    EntryOutcome endWhitePoint(const QString& text);

    HdrFieldKind m_kind;
    QString m_remembered;  // the last accepted text (knee, brightness, contrast white)
    std::optional<QString> m_rememberedDigits;  // white point: the last accepted digits after the point
    QString m_committed;   // brightness: the text shown after the last end of editing
};

// True when every character is an ASCII digit; true for the empty text.
bool isAsciiDigits(const QString& text);
// Leading white space, an optional sign, then ASCII digits; 0 without a number;
// saturating at the 32-bit limits.
int leadingIntegerValue(const QString& text);
// A decimal number with optional fraction at the start of the text; 0.0 without one.
float leadingFloatValue(const QString& text);

}  // namespace app::hdrtarget
