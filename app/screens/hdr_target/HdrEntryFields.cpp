/*
 * Connects line edits to per-field entry rules and turns the results into signals. A keystroke or
 * the end of editing asks the field's entry for an outcome, shows the resulting text, and only
 * then acts on its effect. White point fields also share the last accepted x and y, which are
 * restored when a committed point is refused. A field has to be attached before its edits are
 * followed.
 */
#include "screens/hdr_target/HdrEntryFields.h"

#include <QEvent>
#include <QLineEdit>

#include "engine/values/LocalizedText.h"
#include "platform/Logger.h"
#include "screens/setup/ChromaticityRange.h"
#include "screens/hdr_target/HdrBrightnessLimit.h"

namespace app::hdrtarget {

HdrEntryFields::HdrEntryFields(std::function<bool()> isTabCurrent, QObject* parent)
    : QObject(parent), m_isTabCurrent(std::move(isTabCurrent)) {}

void HdrEntryFields::attach(QLineEdit* field, HdrFieldKind kind) {
    // A second attach of the same field is ignored; it would otherwise connect the signals twice
    // and handle a keystroke twice.
    if (field == nullptr || m_fields.count(field) != 0) return;
    Attached attached{field, HdrFieldEntry(kind)};
    attached.entry.setAcceptedText(field->text());
    m_fields.emplace(field, std::move(attached));
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, field] { onTextEdited(field); });
    connect(field, &QLineEdit::editingFinished, this, [this, field] { onEditingFinished(field); });
    // The address is only a map key here, because the line edit part of the object is already gone
    // when destroyed is emitted.
    connect(field, &QObject::destroyed, this, [this, field] { m_fields.erase(field); });
}

void HdrEntryFields::setAcceptedText(QLineEdit* field, const QString& text) {
    const auto found = m_fields.find(field);
    if (found == m_fields.end()) return;
    found->second.entry.setAcceptedText(text);
    // setText does not emit textEdited, so a text set here is not taken for a keystroke.
    field->setText(text);
    if (field == m_pointX) m_acceptedPoint.first = text;
    if (field == m_pointY) m_acceptedPoint.second = text;
}

void HdrEntryFields::pairAsWhitePoint(QLineEdit* x, QLineEdit* y) {
    if (x == nullptr || y == nullptr) return;
    m_pointX = x;
    m_pointY = y;
    m_acceptedPoint = {x->text(), y->text()};
}

bool HdrEntryFields::isPairedWhitePoint(const QLineEdit* field) const {
    return m_pointX && m_pointY && (field == m_pointX || field == m_pointY);
}

const HdrFieldEntry* HdrEntryFields::entryOf(const QLineEdit* field) const {
    const auto found = m_fields.find(field);
    return found != m_fields.end() ? &found->second.entry : nullptr;
}

bool HdrEntryFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The cast pointer serves only as a lookup key. Clearing the flag makes the next keystroke
        // start a new round of editing.
        const auto found = m_fields.find(static_cast<const QLineEdit*>(watched));
        if (found != m_fields.end()) found->second.editing = false;
    }
    return QObject::eventFilter(watched, event);
}

void HdrEntryFields::onTextEdited(QLineEdit* field) {
    if (m_isTabCurrent && !m_isTabCurrent()) return;
    Attached& attached = m_fields.at(field);
    // The first keystroke is already in the text when editing begins, so beginEditing works on it
    // and change then reads whatever the field shows.
    if (!attached.editing) {
        attached.editing = true;
        show(field, attached.entry.beginEditing(field->text()));
    }
    const EntryOutcome outcome = attached.entry.change(field->text());
    show(field, outcome);
    act(field, outcome, false);
}

void HdrEntryFields::onEditingFinished(QLineEdit* field) {
    if (m_isTabCurrent && !m_isTabCurrent()) return;
    Attached& attached = m_fields.at(field);
    attached.editing = false;
    const EntryOutcome outcome = attached.entry.endEditing(field->text(), values::localizedText("Max"));
    show(field, outcome);
    act(field, outcome, true);
}

void HdrEntryFields::show(QLineEdit* field, const EntryOutcome& outcome) {
    if (field->text() != outcome.text) field->setText(outcome.text);
    if (outcome.redraw) field->update();
}

void HdrEntryFields::act(QLineEdit* field, const EntryOutcome& outcome, bool committing) {
    switch (outcome.effect) {
        case EntryOutcome::Effect::KneeValue: Q_EMIT kneeValueEntered(field, outcome.kneeValue, committing); break;
        case EntryOutcome::Effect::WhitePoint: {
            if (!isPairedWhitePoint(field)) {
                Q_EMIT whitePointEdited(field);
                break;
            }
            // show has already put the filtered text in the field, so the check uses what the user
            // sees. While typing, a point off the diagram is not reported and the accepted point
            // stays as it was.
            if (setup::isOnChromaticityDiagram(m_pointX->text().toDouble(), m_pointY->text().toDouble())) {
                m_acceptedPoint = {m_pointX->text(), m_pointY->text()};
                Q_EMIT whitePointEdited(field);
            } else if (committing) {
                LV_LOG("White point (%s, %s) refused: it is not on the chromaticity diagram",
                       m_pointX->text().toUtf8().constData(), m_pointY->text().toUtf8().constData());
                m_pointX->setText(m_acceptedPoint.first);
                m_pointY->setText(m_acceptedPoint.second);
            }
            break;
        }
        case EntryOutcome::Effect::BrightnessValue: {
            const AppliedBrightness applied = m_brightnessLimit
                                                  ? applyBrightnessLimit(outcome.brightness, m_brightnessLimit())
                                                  : AppliedBrightness{outcome.brightness, outcome.text};
            // The limit may replace the text, for example 750 with Max under a limit of 600. The
            // entry is told the shown text, so emptying the field later brings back Max and not
            // 750.
            field->setText(applied.text);
            m_fields.at(field).entry.setCommittedText(applied.text);
            Q_EMIT brightnessApplied(applied.brightness);
            break;
        }
        case EntryOutcome::Effect::None: break;
    }
}

}  // namespace app::hdrtarget
