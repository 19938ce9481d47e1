/*
 * Checks how a calibration target is turned into texts, caption sizes and visible widgets on the
 * result screen's detail panel. The first two tests call the plain functions for texts and sizes,
 * with tables of inputs and expected results. The others build a real panel on two overlapping
 * containers through PanelHost, update it and read its labels back by object name. The language
 * override is global to the process, so a test that sets it has to remove it again.
 */
#include <memory>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "CompletionTestKit.h"
#include "ResultTestTexts.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "screens/result/TargetDetailPanel.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace {

using app::result::TargetDetailPanel;
using app::widgets::KestAttributedTextField;
using result_test::localized;

// The coordinates are x and y pairs in the order red, green, blue: red is (0.64, 0.33), green
// (0.30, 0.60) and blue (0.15, 0.06). The tables below expect these same figures with four
// decimals.
MainViewData srgbTarget() {
    MainViewData target{};
    target.brightness = 1000;
    target.colorTemp = 6500;
    target.gamma = 2.2F;
    target.colorGamut = 2;
    target.PictureMode = 1;
    target.targetCoords = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    return target;
}

TEST_F(Screens, CalibrationResultTargetPanelTextTable) {
    const QString max = localized("Max") + QStringLiteral(" cd/m²");
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t brightness;
        bool showHDR;
        float gamma;
        std::int32_t hdrOption;
        bool manualWhite;
        bool native;
        QString brightnessText, colorTemp, caption, gammaText, red;
    };
    // Some gamma values stand for a named curve: 3.0 shows as DICOM, 3.3 as sRGB and 3.4 as
    // BT.1886, while 2.2 shows as the number "2.20". In mode 4 the HDR option comes first, with 1
    // giving PQ and 4 giving HLG, and option 0 falls back to the number. Brightness 1000 reads as
    // "Max" in mode 2 but as a figure in mode 1, and in mode 4 the figure 600 appears only when
    // showHDR is set.
    const Case cases[] = {
        {"1D at 1000", 2, 1000, false, 2.2F, 0, false, false, max, "6500 °K", "T_GAMMA", "2.20", "(0.6400, 0.3300)"},
        {"DICOM at 1000", 1, 1000, false, 3.0F, 0, false, false, "1000 cd/m²", "6500 °K", "T_GAMMA", "DICOM",
         "(0.6400, 0.3300)"},
        {"HDR 600 shown", 4, 600, true, 2.2F, 1, false, false, "600 cd/m²", "6500 °K", "T_GAMMA_EOTF", localized("T_PQ"),
         "(0.6400, 0.3300)"},
        {"HDR 600 not shown", 4, 600, false, 2.2F, 4, false, false, max, "6500 °K", "T_GAMMA_EOTF", localized("T_HLG"),
         "(0.6400, 0.3300)"},
        {"HDR other", 4, 600, true, 2.4F, 0, false, false, "600 cd/m²", "6500 °K", "T_GAMMA_EOTF", "2.40",
         "(0.6400, 0.3300)"},
        {"BT.1886 manual native", 3, 200, false, 3.4F, 0, true, true, "200 cd/m²", localized("T_GAMUT_TEXT_MANUAL"),
         "T_GAMMA", "BT.1886", localized("T_GAMUT_TEXT_NATIVE")},
        {"sRGB", 2, 200, false, 3.3F, 0, false, false, "200 cd/m²", "6500 °K", "T_GAMMA", "sRGB", "(0.6400, 0.3300)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainViewData data = srgbTarget();
        data.brightness = c.brightness;
        data.gamma = c.gamma;
        data.iInputHDROption = c.hdrOption;
        data.bManualWhitePoint = c.manualWhite;
        // Resetting the coordinates is what makes the primaries read as native. The manual white
        // point is a separate switch that changes only the colour temperature text.
        if (c.native) data.targetCoords = {};
        const auto t = app::result::targetPanelTexts(data, c.mode, c.showHDR);
        EXPECT_EQ(t.brightness, c.brightnessText);
        EXPECT_EQ(t.colorTemp, c.colorTemp);
        EXPECT_EQ(t.gammaCaptionKey, c.caption);
        EXPECT_EQ(t.gamma, c.gammaText);
        EXPECT_EQ(t.red, c.red);
        // Red and blue are the first and last pairs of the coordinates, so a shift in the order
        // would show in one of them.
        EXPECT_EQ(t.blue, c.native ? localized("T_GAMUT_TEXT_NATIVE") : QStringLiteral("(0.1500, 0.0600)"));
    }
}

// Captions are 12 by default. The colour temperature caption drops to 10 in Russian, French,
// Spanish and Italian, and the gamma caption drops to 10 in Japanese. "es" has no region, so the
// choice must also work for a bare language code.
TEST_F(Screens, CalibrationResultTargetPanelCaptionSizesByLanguage) {
    const struct {
        const char* language;
        float colorTemp;
        float gamma;
    } cases[] = {{"ru-RU", 10, 12}, {"fr-FR", 10, 12}, {"es", 10, 12}, {"it-IT", 10, 12},
                 {"ja-JP", 12, 10}, {"en-US", 12, 12}, {"de-DE", 12, 12}};
    for (const auto& c : cases) {
        const auto sizes = app::result::captionSizes(QString::fromLatin1(c.language));
        EXPECT_EQ(sizes.colorTemp, c.colorTemp) << c.language;
        EXPECT_EQ(sizes.gamma, c.gamma) << c.language;
    }
}

// Both containers have the same geometry, so they would cover each other if both were shown. They
// are children of host, which deletes them. The panel is declared last and therefore destroyed
// first, while the widgets it was given still exist.
struct PanelHost {
    PanelHost() {
        host.resize(1024, 768);
        host.setObjectName(QStringLiteral("CalibrationProcessView"));
        normal = new QWidget(&host);
        normal->setObjectName(QStringLiteral("viewCalibrationDataNormal"));
        normal->setGeometry(724, 80, 280, 200);
        pictureMode = new QWidget(&host);
        pictureMode->setObjectName(QStringLiteral("viewCalibrationDataPictureMode"));
        pictureMode->setGeometry(724, 80, 280, 200);
        panel = std::make_unique<TargetDetailPanel>(normal, pictureMode);
    }
    QString text(const char* name) {
        // The cast is unchecked, so the name must belong to a KestAttributedTextField. A name that
        // is not found gives "<missing>", which fails the comparison with a readable text.
        auto* label = static_cast<KestAttributedTextField*>(screen_test::namedChild(host, QString::fromLatin1(name)));
        return label ? label->text() : QStringLiteral("<missing>");
    }
    double fontSize(const char* name) {
        auto* label = screen_test::namedChild(host, QString::fromLatin1(name));
        if (!label) return -1.0;
        const QFont font = label->font();
        // Qt reports a point size of -1 for a font that was set in pixels, and the pixel size is
        // used then.
        return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    }
    QWidget host;
    QWidget* normal;
    QWidget* pictureMode;
    std::unique_ptr<TargetDetailPanel> panel;
};

TEST_F(Screens, CalibrationResultTargetPanelFillsBothPanelsAndShowsOne) {
    {
        // Without a target yet, one panel shows, not both over each other.
        PanelHost fresh;
        fresh.panel->updateTargetCalibrationDetails({nullptr, 1, false, false});
        // The host is never shown, so isVisible() would be false for both containers.
        // isVisibleTo() tells whether each would appear if the host did.
        EXPECT_TRUE(fresh.normal->isVisibleTo(&fresh.host));
        EXPECT_FALSE(fresh.pictureMode->isVisibleTo(&fresh.host));
    }
    app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("fr-FR")});
    PanelHost kit;
    auto shown = std::make_shared<const MainViewData>(srgbTarget());
    // The third value selects the picture mode container. The checks below read labels from both
    // containers, because both must be filled although only one is shown.
    kit.panel->updateTargetCalibrationDetails({shown, 2, true, false});
    QCoreApplication::processEvents();
    EXPECT_FALSE(kit.normal->isVisibleTo(&kit.host));
    EXPECT_TRUE(kit.pictureMode->isVisibleTo(&kit.host));
    for (const char* name : {"m_objLblTargetBrightness", "m_objLblTargetBrightnessPictureMode"}) {
        EXPECT_EQ(kit.text(name), localized("Max") + QStringLiteral(" cd/m²")) << name;
    }
    EXPECT_EQ(kit.text("m_objLblTargetGreenPictureMode"), QStringLiteral("(0.3000, 0.6000)"));
    EXPECT_EQ(kit.text("m_objLblTargetGreen"), QStringLiteral("(0.3000, 0.6000)"));
    EXPECT_FALSE(kit.text("m_objLblTargetPictureMode").isEmpty());
    EXPECT_EQ(kit.fontSize("m_objLblTargetColorTemperatureText"), 10.0);
    EXPECT_EQ(kit.fontSize("m_objLblTargetColorTemperatureTextForNonPictureMode"), 10.0);
    EXPECT_EQ(kit.fontSize("m_objLblTargetGammaPictureModeInfo"), 12.0);

    app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("ja-JP")});
    // The same panel is updated again under another language, so the caption sizes must be worked
    // out at each update and not only when the panel is built.
    kit.panel->updateTargetCalibrationDetails({shown, 2, false, false});
    QCoreApplication::processEvents();
    EXPECT_TRUE(kit.normal->isVisibleTo(&kit.host));
    EXPECT_EQ(kit.fontSize("m_objLblTargetColorTemperatureTextForNonPictureMode"), 12.0);
    EXPECT_EQ(kit.fontSize("m_objLblTargetGammaNonPictureModeInfo"), 10.0);
    // Removes the override, so tests that run later in this process do not inherit Japanese.
    app::widgets::setPreferredLanguagesOverride(std::nullopt);

    // No target: the panel keeps what it shows.
    kit.panel->updateTargetCalibrationDetails({nullptr, 4, true, false});
    // The update asked for picture mode, but without a target even the choice of container stays
    // as it was.
    EXPECT_TRUE(kit.normal->isVisibleTo(&kit.host));
}

TEST_F(Screens, CalibrationResultTargetPanelScreenshot) {
    PanelHost kit;
    kit.host.setAutoFillBackground(true);
    QPalette palette = kit.host.palette();
    palette.setColor(QPalette::Window, QColor(38, 41, 44));
    kit.host.setPalette(palette);
    // Picture mode is off, so the normal container is the one drawn in the screenshot.
    kit.panel->updateTargetCalibrationDetails({std::make_shared<const MainViewData>(srgbTarget()), 2, false, false});
    QCoreApplication::processEvents();
    const QImage render = screen_test::renderScreen(kit.host, QSize(1024, 768));
    EXPECT_TRUE(screen_test::saveScreenshot(render, "calibration-result", "run-target-panel"));
    EXPECT_TRUE(screen_test::isTextPresent(kit.host, render, QStringLiteral("m_objLblTargetColorTemperature"),
                                           QStringLiteral("6500 °K"), QColor(215, 221, 222)));
}

}  // namespace
