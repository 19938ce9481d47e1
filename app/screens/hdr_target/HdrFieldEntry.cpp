/*
 * Decides, for one text field, what a keystroke or the end of editing leaves in the field and what
 * the screen should do about it. Text comes in whole, is parsed here or passed to the shared
 * set-up rules, and goes out as an outcome holding the text to show and an optional effect. The
 * last accepted text, or for white points the accepted digits, carries over between calls so that
 * refused input can be put back. It should therefore be seeded with the field's starting text
 * before the first edit.
 */
#include "screens/hdr_target/HdrFieldEntry.h"

#include <climits>

#include <QStringList>

#include "screens/setup/EntryRules.h"

namespace app::hdrtarget {

namespace {

constexpr int kKneeLimit = 100;
constexpr int kKneeFractionDigits = 1;
constexpr int kWhitePointFractionDigits = 4;
constexpr int kContrastLength = 5;

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

EntryOutcome putBack(const QString& remembered, bool redraw = true) {
    EntryOutcome outcome;
    outcome.text = remembered;
    outcome.redraw = redraw;
    return outcome;
}

}  // namespace

bool isAsciiDigits(const QString& text) {
    return setup::isDecimalNumber(text);
}

int leadingIntegerValue(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // The cap is one above INT_MAX so that -2147483648 still comes out exactly, while the
        // running value stays small enough for the next multiplication by 10. 99999999999 is held
        // at 2147483648 and returned as 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Measures the number at the start and converts just that part: "12.5%" gives 12.5. A number that
// does not fit a float, such as 1e99, gives 0.
float leadingFloatValue(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    const int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    int digits = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        for (; i < text.size() && isAsciiDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return 0.0F;
    int end = i;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) ++j;
        const int exponentStart = j;
        while (j < text.size() && isAsciiDigit(text[j])) ++j;
        // An exponent counts only with at least one digit, so "1e" reads as 1 and "1e3" as 1000.
        if (j > exponentStart) end = j;
    }
    bool ok = false;
    const float value = text.mid(start, end - start).toFloat(&ok);
    return ok ? value : 0.0F;
}

void HdrFieldEntry::setAcceptedText(const QString& text) {
    switch (m_kind) {
        case HdrFieldKind::WhitePoint: m_rememberedDigits = setup::chromaticityBegin(text); break;
        case HdrFieldKind::Brightness:
            m_remembered = text;
            m_committed = text;
            break;
        case HdrFieldKind::Knee:
        case HdrFieldKind::ContrastWhite:
            m_remembered = text;
            break;
    }
}

EntryOutcome HdrFieldEntry::beginEditing(const QString& text) {
    // Only brightness is filtered here; the other kinds get their text back unchanged, which just
    // requests a redraw.
    if (m_kind != HdrFieldKind::Brightness) return putBack(text);
    EntryOutcome outcome = filterBrightness(text);
    outcome.redraw = true;
    return outcome;
}

EntryOutcome HdrFieldEntry::change(const QString& text) {
    switch (m_kind) {
        case HdrFieldKind::Knee: return changeKnee(text);
        case HdrFieldKind::Brightness: return filterBrightness(text);
        case HdrFieldKind::ContrastWhite: return filterDigits(text, false);
        case HdrFieldKind::WhitePoint: return changeWhitePoint(text);
    }
    return putBack(text);
}

EntryOutcome HdrFieldEntry::endEditing(const QString& text, const QString& localizedMax) {
    switch (m_kind) {
        case HdrFieldKind::Knee: {
            EntryOutcome outcome;
            outcome.text = text;
            outcome.effect = EntryOutcome::Effect::KneeValue;
            // The text goes back as typed. Rewriting it is left to the receiver of the value,
            // which is told that this is a commit.
            outcome.kneeValue = leadingFloatValue(text);
            return outcome;
        }
        case HdrFieldKind::Brightness: return endBrightness(text, localizedMax);
        case HdrFieldKind::ContrastWhite: return filterDigits(text, true);
        case HdrFieldKind::WhitePoint: return endWhitePoint(text);
    }
    return putBack(text);
}

EntryOutcome HdrFieldEntry::changeKnee(const QString& text) {
    // A knee point is never negative: a sign puts the last accepted text back.
    if (text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('+')))
        return putBack(m_remembered.isEmpty() ? QStringLiteral("0.") : m_remembered);
    const QStringList parts = text.split(QLatin1Char('.'));
    // Text before the first point is reduced to its leading integer, so an emptied field turns
    // into "0.", "7" into "7." and "150" into "100.".
    const int integerPart = leadingIntegerValue(parts[0]);
    QString rebuilt = integerPart > kKneeLimit ? QStringLiteral("100.") : QStringLiteral("%1.").arg(integerPart);
    if (parts.size() > 1 && !parts[1].isEmpty()) {
        // The last character of a longer fraction goes: a typed second digit,
        // or the last of a pasted fraction, which keeps the digits before it.
        QString fraction = parts[1].trimmed();
        if (fraction.size() > kKneeFractionDigits) fraction.chop(1);
        // With "45.x" the field falls back to "45." without reporting a value, and the remembered
        // text stays as it was.
        if (!isAsciiDigits(fraction)) return putBack(rebuilt, false);
        // A pasted fraction still reading above 100 loses digits until it does not.
        while (leadingFloatValue(fraction) > static_cast<float>(kKneeLimit)) fraction.chop(1);
        rebuilt += fraction;
    }
    m_remembered = rebuilt;
    EntryOutcome outcome;
    outcome.text = rebuilt;
    outcome.effect = EntryOutcome::Effect::KneeValue;
    outcome.kneeValue = leadingFloatValue(rebuilt);
    return outcome;
}

EntryOutcome HdrFieldEntry::changeWhitePoint(const QString& text) {
    // Pasted text keeps four digits after the point, as typed text does.
    QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 1) parts[1] = parts[1].trimmed().left(kWhitePointFractionDigits);
    const setup::ChromaticityStep step = setup::chromaticityChange(parts.join(QLatin1Char('.')), m_rememberedDigits);
    // A step without accepted digits leaves the earlier ones in place for the next refusal to fall
    // back on.
    if (step.acceptedDigits) m_rememberedDigits = step.acceptedDigits;
    EntryOutcome outcome = putBack(step.text);
    if (step.commit) outcome.effect = EntryOutcome::Effect::WhitePoint;
    return outcome;
}

// The outcome's effect stays None, while typing and at the end, so a contrast white edit changes
// the shown text and triggers nothing else.
EntryOutcome HdrFieldEntry::filterDigits(const QString& text, bool ending) {
    const setup::DigitsStep step = setup::digitsKeystroke(text, m_remembered, ending, kContrastLength);
    if (step.accepted) m_remembered = *step.accepted;
    return putBack(step.text);
}

EntryOutcome HdrFieldEntry::filterBrightness(const QString& text) {
    const setup::BrightnessStep step = setup::brightnessKeystroke(text, m_remembered, false);
    if (step.accepted) m_remembered = *step.accepted;
    return putBack(step.text);
}

EntryOutcome HdrFieldEntry::endBrightness(const QString& text, const QString& localizedMax) {
    // An empty field keeps the brightness it had, rather than a 0 cd/m² target.
    if (text.isEmpty()) return putBack(m_committed);
    const setup::BrightnessStep step = setup::brightnessKeystroke(text, m_remembered, true);
    EntryOutcome outcome;
    outcome.effect = EntryOutcome::Effect::BrightnessValue;
    if (step.accepted) {
        m_remembered = *step.accepted;
        // Accepted text that is not all digits is shown as the localized Max, however it was
        // typed.
        outcome.text = isAsciiDigits(text) ? text : localizedMax;
    } else {
        outcome.text = m_remembered;
    }
    // Without an accepted request the number comes from the remembered text, so a refused entry
    // after 450 applies 450 again.
    outcome.brightness = step.accepted && step.request ? step.request->value : leadingIntegerValue(m_remembered);
    return outcome;
}

EntryOutcome HdrFieldEntry::endWhitePoint(const QString& text) {
    const setup::ChromaticityStep step = setup::chromaticityEnd(text, m_rememberedDigits);
    EntryOutcome outcome = putBack(step.text);
    // The effect is set whether or not the text changed, so the end of editing leads to the
    // diagram check for paired fields.
    outcome.effect = EntryOutcome::Effect::WhitePoint;
    return outcome;
}

}  // namespace app::hdrtarget
