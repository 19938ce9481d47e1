#pragma once

#include <functional>
#include <map>

#include <QObject>
#include <QPointer>

#include "screens/hdr_target/HdrFieldEntry.h"

class QLineEdit;

// Filters the HDR tab's text fields as the user types and commits them when
// editing ends, each field with its own entry state. Acts only while the
// HDR tab is the current screen.
namespace app::hdrtarget {

class HdrEntryFields : public QObject {
    Q_OBJECT
public:
    explicit HdrEntryFields(std::function<bool()> isTabCurrent, QObject* parent = nullptr);

    // Follows the field's editing from now on; its present text is its accepted text.
    void attach(QLineEdit* field, HdrFieldKind kind);
    // Shows a text the screen sets and takes it as the field's accepted text.
    void setAcceptedText(QLineEdit* field, const QString& text);
    // The limit a typed brightness may reach (cd/m²); above it the target is Max.
    void setBrightnessLimit(std::function<int()> limit) { m_brightnessLimit = std::move(limit); }

    const HdrFieldEntry* entryOf(const QLineEdit* field) const;

Q_SIGNALS:
    // A knee value typed (rewrite false) or committed (rewrite true).
    void kneeValueEntered(QLineEdit* field, float value, bool rewrite);
    // A white point field changed or was committed.
    void whitePointEdited(QLineEdit* field);
    // A brightness was committed: the target's brightness (1000 stands for Max).
    void brightnessApplied(int brightness);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Attached {
        QPointer<QLineEdit> field;
        HdrFieldEntry entry;
        bool editing = false;
    };

    void onTextEdited(QLineEdit* field);
    void onEditingFinished(QLineEdit* field);
    void show(QLineEdit* field, const EntryOutcome& outcome);
    void act(QLineEdit* field, const EntryOutcome& outcome, bool committing);

    std::function<bool()> m_isTabCurrent;
    std::function<int()> m_brightnessLimit;
    std::map<const QLineEdit*, Attached> m_fields;
};

}  // namespace app::hdrtarget
