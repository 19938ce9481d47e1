#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include "screens/setup/ChromaticityRange.h"
#include "screens/setup/EntryRules.h"


namespace app::setup {

// Per-tab differences of the fields' rules.
struct EntryOptions {
    bool brightnessDigitsOnly = false;          // refuse "m", "ma", "max"
    bool refusedFractionShowsBareZero = false;  // a refused fraction shows "0." alone while typing
};

// Checks the numeric fields of a set-up tab keystroke by keystroke: a change
// the field's rules refuse puts back the last accepted text. Editing begins at
// the first change and ends when the field finishes editing or loses focus.
// Fields are checked only while `isActive` answers true (the tab is on screen).
// Chromaticity fields that name the same memory share their last accepted digits.
class EntryValidator : public QObject {
public:
    explicit EntryValidator(std::function<bool()> isActive, QObject* parent = nullptr, EntryOptions options = {});

    // Brightness: `maxLength` characters of digits, or "m", "ma", "max" in any case.
    void addBrightnessField(QLineEdit& field, std::function<void(const BrightnessRequest&)> request, int maxLength = 3);
    // Digits only, at most `maxLength` while typing.
    void addDigitsField(QLineEdit& field, int maxLength);
    // "0." and up to four digits; `commit` gets true at the end of editing, false on a change.
    void addChromaticityField(QLineEdit& field, const std::string& memory, std::function<void(bool ending)> commit);
    // Makes two chromaticity fields the x and y of a white point, whose point
    // must lie on the chromaticity diagram: a change that makes a point off it
    // commits nothing (the text stays, so typing can go on); at the end of
    // editing such a point is refused: both fields show `acceptedTexts` (x, y),
    // the last point the tab took, again, and nothing is committed.
    void pairAsWhitePoint(QLineEdit& x, QLineEdit& y, std::function<std::pair<QString, QString>()> acceptedTexts);
    // Makes six chromaticity fields (red x, red y, green x, green y, blue x,
    // blue y) the primaries of a target triangle. A change commits only while
    // the six make a triangle (isTargetTriangle), so the tab holds the last
    // triangle typed. At the end of editing a field whose change makes the
    // primaries impossible (arePrimariesImpossible) is refused: it shows its
    // text of `acceptedTexts` (the primaries the tab holds) again, and nothing
    // is committed. `typed` hears after every change and end of editing
    // whether the six make a triangle.
    void groupAsPrimaries(const std::array<QLineEdit*, 6>& fields, std::function<std::array<QString, 6>()> acceptedTexts,
                          std::function<void(bool isTriangle)> typed);

    // The last accepted text of a brightness or digits field (empty until one).
    QString lastAccepted(const QLineEdit& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Brightness, Digits, Chromaticity };
    struct Field {
        Kind kind = Kind::Digits;
        int maxLength = 0;
        std::string memory;
        QString lastAccepted;
        bool editing = false;
        std::function<void(const BrightnessRequest&)> request;
        std::function<void(bool)> commit;
        // White point fields: both fields of the point and the texts of the last accepted one.
        QPointer<QLineEdit> pointX;
        QPointer<QLineEdit> pointY;
        std::function<std::pair<QString, QString>()> acceptedTexts;
        // Primaries fields: the group's six fields, the texts of the primaries
        // the tab holds, and who hears what was typed.
        std::array<QPointer<QLineEdit>, 6> primaries;
        std::function<std::array<QString, 6>()> acceptedPrimaryTexts;
        std::function<void(bool)> primariesTyped;
    };
    // Whether a white point field's point lies on the diagram; other fields always do.
    static bool isPointOnDiagram(const Field& entry);
    // A primaries field's six values; nothing for another field.
    static std::optional<PrimaryValues> primaryValues(const Field& entry);
    void watch(QLineEdit& field, Field entry);
    void changed(QLineEdit& field);
    void ended(QLineEdit& field);
    void show(QLineEdit& field, const QString& text);

    std::function<bool()> m_isActive;
    EntryOptions m_options;
    std::map<const QLineEdit*, Field> m_fields;
    std::map<std::string, std::optional<QString>> m_memories;
};

}  // namespace app::setup
