#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QString>

#include "screens/data/MainViewData.h"

class QWidget;

namespace app::widgets {
class KestAttributedTextField;
}

namespace app::result {

// The texts of the run screen's target panel for one target.
struct TargetPanelTexts {
    QString pictureMode;
    QString gamut;
    QString brightness;
    QString colorTemp;
    QString gammaCaptionKey;
    QString gamma;
    QString red;
    QString green;
    QString blue;
};

// `mode`: 1 DICOM, 2 1D LUT, 3 3D LUT, 4 HDR.
TargetPanelTexts targetPanelTexts(const MainViewData& target, std::int32_t mode, bool showTargetBrightnessHDR);

// Caption font sizes from the user's first preferred language: the colour
// temperature captions 10 for "ru", "fr", "es" or "it", the gamma captions 10 for "ja"; else 12.
struct CaptionSizes {
    float colorTemp = 12.0F;
    float gamma = 12.0F;
};
CaptionSizes captionSizes(const QString& firstLanguage);

// What the panel shows a target with.
struct TargetPanelInputs {
    std::shared_ptr<const MainViewData> target;  // null: the panel is left as it is
    std::int32_t calibrationMode = 0;
    bool isPictureModeMonitor = false;
    bool showTargetBrightnessHDR = false;
};

// The two target panels of the run screen (the normal one and the one for
// picture-mode monitors), built as named labels inside the run screen's two
// panel views; one of the two is shown.
class TargetDetailPanel {
public:
    TargetDetailPanel(QWidget* normalPanel, QWidget* pictureModePanel);

    void updateTargetCalibrationDetails(const TargetPanelInputs& inputs);

    QWidget* normalPanel() const { return m_normal; }
    QWidget* pictureModePanel() const { return m_pictureMode; }

private:
    // One panel's labels; the normal panel has no picture-mode row.
    struct Labels {
        widgets::KestAttributedTextField* pictureMode = nullptr;
        widgets::KestAttributedTextField* gamut = nullptr;
        widgets::KestAttributedTextField* brightness = nullptr;
        widgets::KestAttributedTextField* colorTemp = nullptr;
        widgets::KestAttributedTextField* colorTempCaption = nullptr;
        widgets::KestAttributedTextField* gamma = nullptr;
        widgets::KestAttributedTextField* gammaCaption = nullptr;
        std::array<widgets::KestAttributedTextField*, 3> primaries{};
    };
    static Labels build(QWidget* panel, bool pictureMode);
    static void fill(const Labels& labels, const TargetPanelTexts& texts, const CaptionSizes& sizes);

    QWidget* m_normal;
    QWidget* m_pictureMode;
    Labels m_normalLabels;
    Labels m_pictureModeLabels;
};

}  // namespace app::result
