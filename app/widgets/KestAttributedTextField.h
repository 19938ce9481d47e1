#pragma once

#include <cstdint>

#include <QLabel>
#include <QString>

namespace app::widgets {

// The label of nearly every screen. Its text can come from a localisation key
// and its font from the user-interface font of its font type; both setters may
// be called from any thread and take effect later on the GUI thread, in call
// order. It also keeps a text and a number for its owner, which it does not show.
class KestAttributedTextField : public QLabel {
    Q_OBJECT
    Q_PROPERTY(qint64 fontType READ fontType WRITE setFontType)
public:
    explicit KestAttributedTextField(QWidget* parent = nullptr);

    qint64 fontType() const { return m_fontType; }
    void setFontType(qint64 fontType) { m_fontType = fontType; }

    // Queues: the text becomes the localised text of `key` (the key itself without one).
    void setLocalizationID(const QString& key);
    // Queues: the font becomes the user-interface font of the font type, read
    // when the work runs, at `size` points.
    void setTextFieldFontSize(float size);

    const QString& rawText() const { return m_rawText; }
    void updateRawText(const QString& text) { m_rawText = text; }
    std::int32_t progressValue() const { return m_progressValue; }
    void updateProgressValue(std::int32_t value) { m_progressValue = value; }

private:
    qint64 m_fontType = 0;
    QString m_rawText;
    std::int32_t m_progressValue = 0;
};

}  // namespace app::widgets
