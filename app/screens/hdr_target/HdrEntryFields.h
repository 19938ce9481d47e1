#pragma once

#include <functional>
#include <map>
#include <utility>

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
    // Makes two white point fields the x and y of one point, which must lie on
    // the chromaticity diagram: a change that makes a point off it is not
    // reported; at the end of editing such a point is refused and both fields
    // show the point last reported (or shown by the screen) again.
    void pairAsWhitePoint(QLineEdit* x, QLineEdit* y);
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

    bool isPairedWhitePoint(const QLineEdit* field) const;

    std::function<bool()> m_isTabCurrent;
    QPointer<QLineEdit> m_pointX;
    QPointer<QLineEdit> m_pointY;
    std::pair<QString, QString> m_acceptedPoint;
    std::function<int()> m_brightnessLimit;
    std::map<const QLineEdit*, Attached> m_fields;
};

}  // namespace app::hdrtarget
