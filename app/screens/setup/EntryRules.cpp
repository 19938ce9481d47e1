/*
 * Turns the current text of a numeric field into the text to show next, the text to remember and
 * the value to pass on. The functions keep no state: the caller hands in the last accepted text or
 * digits and stores the new ones from the answer. An empty accepted part means that the caller
 * keeps what it has.
 */
#include "screens/setup/EntryRules.h"

#include <QStringList>

#include "screens/setup/BrightnessSliderVariants.h"

namespace app::setup {

namespace {

constexpr int kChromaticityDigits = 4;
constexpr int kChromaticityLimit = 10000;

bool isMaxPrefix(const QString& text) {
    const QString lower = text.toLower();
    return lower == QStringLiteral("m") || lower == QStringLiteral("ma") || lower == QStringLiteral("max");
}

QString zeroPoint(const std::optional<QString>& digits) {
    return QStringLiteral("0.") + digits.value_or(QString());
}

}  // namespace

bool isDecimalNumber(const QString& text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

bool isNumeric(const QString& text) { return !text.isEmpty() && isDecimalNumber(text); }

BrightnessStep brightnessKeystroke(const QString& text, const QString& lastAccepted, bool ending, int maxLength,
                                   bool allowMax) {
    // The length limit holds only while typing; at the end of editing a longer run of digits still
    // passes.
    if (!ending && text.size() > maxLength) return {lastAccepted, std::nullopt, std::nullopt};
    if (isDecimalNumber(text)) {
        // An empty field counts as 0, and so does a run of digits too large for an int, because
        // toInt then answers 0.
        const std::int32_t value = text.isEmpty() ? 0 : text.toInt();
        return {text, text, BrightnessRequest{value, !ending}};
    }
    if (allowMax && isMaxPrefix(text)) {
        // While typing, "m" and "ma" stay in the field without moving the slider, so that "max"
        // can be completed; at the end of editing each of the three asks for the maximum.
        const bool moves = ending || text.toLower() == QStringLiteral("max");
        return {text, text, moves ? std::optional(BrightnessRequest{kMaximumBrightness, false}) : std::nullopt};
    }
    return {lastAccepted, std::nullopt, std::nullopt};
}

DigitsStep digitsKeystroke(const QString& text, const QString& lastAccepted, bool ending, int maxLength) {
    if (!ending && text.size() > maxLength) return {lastAccepted, std::nullopt};
    if (isDecimalNumber(text)) return {text, text};
    return {lastAccepted, std::nullopt};
}

std::optional<QString> chromaticityBegin(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('.'));
    if (pieces.size() < 2 || pieces[1].isEmpty()) return std::nullopt;
    QString digits = pieces[1];
    if (digits.size() > kChromaticityDigits) digits.chop(1);
    if (!isNumeric(digits)) return std::nullopt;
    return digits;
}

ChromaticityStep chromaticityChange(const QString& text, const std::optional<QString>& lastDigits,
                                    bool keepDigitsOnRefusal) {
    const QStringList pieces = text.split(QLatin1Char('.'));
    QString rebuilt = QStringLiteral("0.");
    std::optional<QString> accepted;
    if (pieces.size() >= 2 && !pieces[1].isEmpty()) {
        QString digits = pieces[1].trimmed();
        // A fifth typed digit is dropped: "0.12345" gives "12345", then "1234", and the field
        // shows "0.1234". The part before the point is not used, so "1.25" becomes "0.25".
        if (digits.size() > kChromaticityDigits) digits.chop(1);
        if (!isNumeric(digits)) {
            return {keepDigitsOnRefusal ? zeroPoint(lastDigits) : QStringLiteral("0."), std::nullopt, false};
        }
        accepted = digits;
        if (digits.toLongLong() >= kChromaticityLimit) digits.chop(1);
        rebuilt += digits;
    }
    return {rebuilt, accepted, true};
}

ChromaticityStep chromaticityEnd(const QString& text, const std::optional<QString>& lastDigits) {
    const QStringList pieces = text.split(QLatin1Char('.'));
    // Every answer here has commit true, a refusal included: the remembered digits are shown
    // again, or "0." when there are none.
    if (pieces.size() < 2 || !isNumeric(pieces[0])) return {zeroPoint(lastDigits), std::nullopt, true};
    const QString digits = pieces[1].trimmed();
    if (!isNumeric(digits)) return {zeroPoint(lastDigits), std::nullopt, true};
    return {text, std::nullopt, true};
}

}  // namespace app::setup
