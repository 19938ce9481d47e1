/*
 * Connects line edits to the keystroke rules and passes accepted values to the tab's callbacks. A
 * field is registered first and may then be joined to a white point or a group of primaries. From
 * then on each user edit runs through changed() and each end of editing through ended(), which
 * apply the rule for the field's kind, write the answer back to the widget and then call out.
 * Brightness and digits fields remember their accepted text in their own entry, while chromaticity
 * digits live in a map keyed by memory name, so fields with the same name work on one value.
 */
#include "screens/setup/EntryValidator.h"

#include <QEvent>
#include <QLineEdit>

#include "platform/Logger.h"
#include "screens/setup/ChromaticityRange.h"

namespace app::setup {

EntryValidator::EntryValidator(std::function<bool()> isActive, QObject* parent, EntryOptions options)
    : QObject(parent), m_isActive(std::move(isActive)), m_options(options) {}

void EntryValidator::watch(QLineEdit& field, Field entry) {
    // Entries are keyed by the widget's address, so the destroyed handler below must erase the
    // entry; otherwise a later field at the same address would find stale rules.
    m_fields[&field] = std::move(entry);
    field.installEventFilter(this);
    // textEdited fires for user edits but not for setText, so the corrections written by show() do
    // not come back into changed().
    QObject::connect(&field, &QLineEdit::textEdited, this, [this, &field](const QString&) { changed(field); });
    QObject::connect(&field, &QLineEdit::editingFinished, this, [this, &field] { ended(field); });
    QObject::connect(&field, &QObject::destroyed, this, [this, &field] { m_fields.erase(&field); });
}

void EntryValidator::addBrightnessField(QLineEdit& field, std::function<void(const BrightnessRequest&)> request,
                                        int maxLength) {
    Field entry;
    entry.kind = Kind::Brightness;
    entry.maxLength = maxLength;
    entry.request = std::move(request);
    watch(field, std::move(entry));
}

void EntryValidator::addDigitsField(QLineEdit& field, int maxLength) {
    Field entry;
    entry.kind = Kind::Digits;
    entry.maxLength = maxLength;
    watch(field, std::move(entry));
}

void EntryValidator::addChromaticityField(QLineEdit& field, const std::string& memory,
                                          std::function<void(bool ending)> commit) {
    Field entry;
    entry.kind = Kind::Chromaticity;
    entry.memory = memory;
    entry.commit = std::move(commit);
    // try_emplace leaves existing digits alone when another field has already registered this
    // memory.
    m_memories.try_emplace(memory);
    watch(field, std::move(entry));
}

void EntryValidator::pairAsWhitePoint(QLineEdit& x, QLineEdit& y,
                                      std::function<std::pair<QString, QString>()> acceptedTexts) {
    for (QLineEdit* field : {&x, &y}) {
        const auto found = m_fields.find(field);
        // Only fields already added as chromaticity fields can be paired; others are skipped, so
        // addChromaticityField has to run first. Both entries get both pointers, which lets an
        // edit of either coordinate check the whole point.
        if (found == m_fields.end() || found->second.kind != Kind::Chromaticity) continue;
        found->second.pointX = &x;
        found->second.pointY = &y;
        found->second.acceptedTexts = acceptedTexts;
    }
}

void EntryValidator::groupAsPrimaries(const std::array<QLineEdit*, 6>& fields,
                                      std::function<std::array<QString, 6>()> acceptedTexts,
                                      std::function<void(bool)> typed) {
    for (QLineEdit* field : fields) {
        const auto found = m_fields.find(field);
        if (found == m_fields.end() || found->second.kind != Kind::Chromaticity) continue;
        for (std::size_t i = 0; i < fields.size(); ++i) found->second.primaries[i] = fields[i];
        found->second.acceptedPrimaryTexts = acceptedTexts;
        found->second.primariesTyped = typed;
    }
}

std::optional<PrimaryValues> EntryValidator::primaryValues(const Field& entry) {
    PrimaryValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A pointer is null when the field was never grouped, or when a group member has been
        // destroyed. In both cases the entry is then handled like a chromaticity field without a
        // group.
        if (!entry.primaries[i]) return std::nullopt;
        values[i] = entry.primaries[i]->text().toDouble();
    }
    return values;
}

bool EntryValidator::isPointOnDiagram(const Field& entry) {
    if (!entry.pointX || !entry.pointY) return true;
    return isOnChromaticityDiagram(entry.pointX->text().toDouble(), entry.pointY->text().toDouble());
}

QString EntryValidator::lastAccepted(const QLineEdit& field) const {
    const auto found = m_fields.find(&field);
    return found != m_fields.end() ? found->second.lastAccepted : QString();
}

void EntryValidator::show(QLineEdit& field, const QString& text) {
    // setText moves the cursor to the end and clears the undo history, so it is called only when
    // the text really differs. Typing in the middle of an accepted number therefore keeps its
    // place.
    if (field.text() != text) field.setText(text);
    field.update();
}

void EntryValidator::changed(QLineEdit& field) {
    const auto found = m_fields.find(&field);
    // An empty isActive function counts as always active.
    if (found == m_fields.end() || (m_isActive && !m_isActive())) return;
    Field& entry = found->second;
    const QString text = field.text();
    switch (entry.kind) {
        case Kind::Brightness: {
            entry.editing = true;
            const BrightnessStep step = brightnessKeystroke(text, entry.lastAccepted, false, entry.maxLength,
                                                            !m_options.brightnessDigitsOnly);
            if (step.accepted) entry.lastAccepted = *step.accepted;
            show(field, step.text);
            if (step.request && entry.request) entry.request(*step.request);
            break;
        }
        case Kind::Digits: {
            entry.editing = true;
            const DigitsStep step = digitsKeystroke(text, entry.lastAccepted, false, entry.maxLength);
            if (step.accepted) entry.lastAccepted = *step.accepted;
            show(field, step.text);
            break;
        }
        case Kind::Chromaticity: {
            std::optional<QString>& digits = m_memories[entry.memory];
            // The first change of an edit seeds the shared digits from the field itself, so that a
            // later refusal restores this field's number and not one left by another field with
            // the same memory. Text without usable digits leaves the memory as it was.
            if (!entry.editing) {
                entry.editing = true;
                if (const auto start = chromaticityBegin(text)) digits = start;
            }
            const ChromaticityStep step = chromaticityChange(text, digits, !m_options.refusedFractionShowsBareZero);
            if (step.acceptedDigits) digits = step.acceptedDigits;
            // The corrected text must be in the widget before the checks below, because they read
            // the values from the fields and not from the step.
            show(field, step.text);
            const std::optional<PrimaryValues> primaries = primaryValues(entry);
            // Fields outside a group count as a triangle, so only the white point check can hold
            // back their commit.
            const bool isTriangle = !primaries || isTargetTriangle(*primaries);
            if (step.commit && entry.commit && isPointOnDiagram(entry) && isTriangle) entry.commit(false);
            if (primaries && entry.primariesTyped) entry.primariesTyped(isTriangle);
            break;
        }
    }
}

void EntryValidator::ended(QLineEdit& field) {
    const auto found = m_fields.find(&field);
    if (found == m_fields.end() || !found->second.editing) return;
    Field& entry = found->second;
    // Losing focus can end an edit twice, through the event filter and through editingFinished.
    // Clearing the flag before anything else makes the second call return early, and also closes
    // the edit when the tab is no longer active, in which case nothing is committed.
    entry.editing = false;
    if (m_isActive && !m_isActive()) return;
    const QString text = field.text();
    switch (entry.kind) {
        case Kind::Brightness: {
            const BrightnessStep step = brightnessKeystroke(text, entry.lastAccepted, true, entry.maxLength,
                                                            !m_options.brightnessDigitsOnly);
            if (step.accepted) entry.lastAccepted = *step.accepted;
            show(field, step.text);
            if (step.request && entry.request) entry.request(*step.request);
            break;
        }
        case Kind::Digits: {
            const DigitsStep step = digitsKeystroke(text, entry.lastAccepted, true, entry.maxLength);
            if (step.accepted) entry.lastAccepted = *step.accepted;
            show(field, step.text);
            break;
        }
        case Kind::Chromaticity: {
            const ChromaticityStep step = chromaticityEnd(text, m_memories[entry.memory]);
            show(field, step.text);
            // The point is judged after show(), so it is made of the restored or accepted text of
            // this field and the current text of its partner.
            if (!isPointOnDiagram(entry) && entry.acceptedTexts) {
                LV_LOG("White point (%s, %s) refused: it is not on the chromaticity diagram",
                       entry.pointX->text().toUtf8().constData(), entry.pointY->text().toUtf8().constData());
                const auto [x, y] = entry.acceptedTexts();
                show(*entry.pointX, x);
                show(*entry.pointY, y);
                break;  // the target keeps the accepted point
            }
            if (const std::optional<PrimaryValues> primaries = primaryValues(entry)) {
                // There are three outcomes: impossible primaries put this field back, a valid
                // triangle is committed, and values that are neither stay in the fields
                // uncommitted, so the user can go on to the next coordinate.
                if (arePrimariesImpossible(*primaries) && entry.acceptedPrimaryTexts) {
                    LV_LOG("Primary %s refused: the primaries would not make a triangle on the chromaticity diagram",
                           field.text().toUtf8().constData());
                    const std::array<QString, 6> accepted = entry.acceptedPrimaryTexts();
                    for (std::size_t i = 0; i < accepted.size(); ++i) {
                        // Only the field just edited is put back; the other five keep their texts,
                        // even those not yet committed.
                        if (entry.primaries[i] == &field) show(field, accepted[i]);
                    }
                } else if (entry.commit && isTargetTriangle(*primaries)) {
                    entry.commit(true);
                }
                // The values are read again because the refusal above may have changed this
                // field's text.
                if (entry.primariesTyped) entry.primariesTyped(isTargetTriangle(*primaryValues(entry)));
                break;
            }
            if (entry.commit) entry.commit(true);
            break;
        }
    }
}

bool EntryValidator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) ended(*field);
    }
    // The event is passed on after ended() has run, so the line edit still does its own focus
    // handling.
    return QObject::eventFilter(watched, event);
}

}  // namespace app::setup
