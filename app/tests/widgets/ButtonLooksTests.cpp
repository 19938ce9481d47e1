/*
 * Checks which look a button takes from its flags and what that look puts on screen. The first
 * tests call the look functions directly with flag tables, without a widget. The rendering tests
 * then set such flags on real buttons, draw them to an image and compare pixels at chosen points
 * or the title's strongest colour. Widgets keep their flags from one table row to the next, so the
 * row loops set the flags they depend on again before drawing.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QPixmap>

#include "PointerScene.h"
#include "widgets/ButtonLooks.h"
#include "widgets/CustomImageButton.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/ImageStore.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestCustomTabButton.h"

namespace app::widgets {
namespace {

using testing::colourDistance;
using testing::farthestFrom;
using testing::render;

struct LookCase {
    const char* what;
    ButtonLookFlags flags;
    WidgetLook look;
};

// enabled, tracking, hover, pressed, selected, mbIsSelected
constexpr ButtonLookFlags kRest{true, true, false, false, false, false};
constexpr ButtonLookFlags kHovered{true, true, true, false, false, false};
constexpr ButtonLookFlags kPressed{true, true, true, true, false, false};

TEST(WidgetsButtonLooks, DisabledWinsOverEveryOtherFlag) {
    // Counts through all 32 settings of the five flags after enabled, one bit per flag: 5 is
    // binary 00101, so tracking and pressed are on and hover is off.
    for (int bits = 0; bits < 32; ++bits) {
        const ButtonLookFlags flags{false, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                    (bits & 16) != 0};
        SCOPED_TRACE(bits);
        EXPECT_EQ(pushButtonLook(flags), WidgetLook::Disabled);
        EXPECT_EQ(tabButtonLook(flags, 4), WidgetLook::Disabled);
        EXPECT_EQ(imageButtonLook(flags), WidgetLook::Disabled);
        EXPECT_EQ(checkButtonLook(flags), WidgetLook::Disabled);
    }
}

TEST(WidgetsButtonLooks, PushButtonTable) {
    // Selected comes first and needs no hover. After it hover counts, and just with tracking on;
    // then pressed beats mbIsSelected, which beats plain hover. So mbIsSelected gives Normal at
    // rest, Selected when hovered and Pressed when pressed.
    const LookCase cases[] = {
        {"rest", kRest, WidgetLook::Normal},
        {"hovered", kHovered, WidgetLook::Hover},
        {"hovered and pressed", kPressed, WidgetLook::Pressed},
        {"pressed without hover", {true, true, false, true, false, false}, WidgetLook::Normal},
        {"hovered with tracking off", {true, false, true, false, false, false}, WidgetLook::Normal},
        {"selected", {true, true, false, false, true, false}, WidgetLook::Selected},
        {"selected, hovered and pressed", {true, true, true, true, true, false}, WidgetLook::Selected},
        {"mbIsSelected at rest", {true, true, false, false, false, true}, WidgetLook::Normal},
        {"mbIsSelected hovered", {true, true, true, false, false, true}, WidgetLook::Selected},
        {"mbIsSelected pressed", {true, true, true, true, false, true}, WidgetLook::Pressed},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pushButtonLook(c.flags), c.look);
    }
}

TEST(WidgetsButtonLooks, TabButtonPressesLikeSelectedOnlyWithRoundedCorners) {
    struct TabCase {
        const char* what;
        ButtonLookFlags flags;
        double cornerRadius;
        WidgetLook look;
    };
    // The radius must be above 0 for a press to draw as Selected: 4 does, 0 and -2 fall back to
    // Hover. The selected flag wins even at radius 0.
    const TabCase cases[] = {
        {"pressed, radius 4", kPressed, 4, WidgetLook::Selected},
        {"pressed, radius 0", kPressed, 0, WidgetLook::Hover},
        {"pressed, radius -2", kPressed, -2, WidgetLook::Hover},
        {"hovered, radius 4", kHovered, 4, WidgetLook::Hover},
        {"selected, hovered and pressed", {true, true, true, true, true, false}, 0, WidgetLook::Selected},
        {"mbIsSelected is not drawn", {true, true, true, false, false, true}, 4, WidgetLook::Hover},
        {"rest", kRest, 4, WidgetLook::Normal},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tabButtonLook(c.flags, c.cornerRadius), c.look);
    }
}

TEST(WidgetsButtonLooks, ImageAndCheckButtonTables) {
    // The image button has no pressed look of its own in these rows: hover with a press gives
    // Selected, and a press without hover gives Normal.
    const LookCase imageCases[] = {
        {"rest", kRest, WidgetLook::Normal},
        {"hovered", kHovered, WidgetLook::Hover},
        {"hovered and pressed shows selected", kPressed, WidgetLook::Selected},
        {"mbIsSelected", {true, true, false, false, true, false}, WidgetLook::Selected},
        {"pressed without hover", {true, true, false, true, false, false}, WidgetLook::Normal},
    };
    for (const LookCase& c : imageCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(imageButtonLook(c.flags), c.look);
    }
    // Unlike the push and image buttons, the check button shows a press without hover.
    const LookCase checkCases[] = {
        {"rest", kRest, WidgetLook::Normal},
        {"hovered", kHovered, WidgetLook::Hover},
        {"pressed without hover", {true, true, false, true, false, false}, WidgetLook::Pressed},
        {"hovered with tracking off", {true, false, true, false, false, false}, WidgetLook::Normal},
    };
    for (const LookCase& c : checkCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkButtonLook(c.flags), c.look);
    }
}

// Renders at named points: the fill at the centre of an untitled button, and
// the darkest title pixels in the look's title colour.
class WidgetsButtonRendering : public ::testing::Test {
protected:
    // Gives each look set here its own fill, so a wrong choice shows in the pixel; the red and
    // green titles tell the text colour from the focus text colour.
    static void colour(ColorFillButton& button) {
        button.resize(120, 30);
        button.setNormalColor(QColor(10, 20, 30));
        button.setFocusColor(QColor(40, 50, 60));
        button.setSelectedColor(QColor(70, 80, 90));
        button.setDisableColor(QColor(255, 255, 255));
        button.setTextColor(QColor(200, 0, 0));
        button.setFocusTextColor(QColor(0, 200, 0));
        button.setMbIsEnabled(true);
        button.setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    }
    // Reads the middle pixel, which is fill alone while the title is empty; with a title a letter
    // could cover it.
    static QColor centre(QWidget& widget) {
        const QImage image = render(&widget);
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // The title's strongest pixels lie close to `ink`.
    static void expectTitleIn(QWidget& widget, QColor fill, QColor ink) {
        // Smoothed letter edges blend ink with fill, so no pixel need match the ink exactly. The
        // pixel farthest from the fill must lie within a third of the distance between fill and
        // ink.
        const QColor strongest = farthestFrom(render(&widget), fill);
        EXPECT_LT(colourDistance(strongest, ink), colourDistance(fill, ink) / 3)
            << strongest.name().toStdString() << " for " << ink.name().toStdString();
    }
};

TEST_F(WidgetsButtonRendering, PushButtonFillsAndTitlesEachLook) {
    KestCustomButton button;
    colour(button);
    button.setPressedColor(QColor(100, 110, 120));
    struct Case {
        const char* what;
        bool enabled, hovered, pressed, selected;
        QColor fill;
        QColor title;
    };
    // Hover and pressed share the focus title colour, while selected goes back to the text colour.
    // The disabled row sets the other flags too and still gets the disabled fill, with a title
    // grey that colour() does not set.
    const Case cases[] = {
        {"normal", true, false, false, false, QColor(10, 20, 30), QColor(200, 0, 0)},
        {"hover", true, true, false, false, QColor(40, 50, 60), QColor(0, 200, 0)},
        {"pressed", true, true, true, false, QColor(100, 110, 120), QColor(0, 200, 0)},
        {"selected", true, true, true, true, QColor(70, 80, 90), QColor(200, 0, 0)},
        {"disabled", false, true, true, true, QColor(255, 255, 255), QColor(83, 83, 86)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.setMbIsEnabled(c.enabled);
        button.setMousePointerInView(c.hovered);
        button.hover().setPressed(c.pressed);
        button.setSelected(c.selected);
        // The fill is sampled without a title; wide letters then give the title check solid
        // strokes to find.
        button.setText(QString());
        EXPECT_EQ(centre(button), c.fill);
        button.setText(QStringLiteral("MMMM"));
        expectTitleIn(button, c.fill, c.title);
    }
}

TEST_F(WidgetsButtonRendering, TabButtonTitlesDisabledInLightGreyAndClearsSelection) {
    KestCustomTabButton tab;
    colour(tab);
    tab.setCornerRadius(4);
    tab.setSelected(true);
    EXPECT_EQ(centre(tab), QColor(70, 80, 90));
    tab.setSelected(false);
    EXPECT_EQ(tab.look(), WidgetLook::Normal);
    EXPECT_EQ(centre(tab), QColor(10, 20, 30));
    tab.setText(QStringLiteral("MMMM"));
    // The disabled fill is white, so the title's grey of 170 is what lies farthest from it.
    tab.setMbIsEnabled(false);
    expectTitleIn(tab, QColor(255, 255, 255), QColor(170, 170, 170));
}

TEST_F(WidgetsButtonRendering, CornerRadiusClipsTheFill) {
    KestCustomButton button;
    colour(button);
    button.setCornerRadius(10);
    const QImage image = render(&button);
    // The rounded corner leaves pixel (0, 0) outside the fill; (60, 15) is the middle of the 120
    // by 30 button.
    EXPECT_NE(image.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(60, 15), QColor(10, 20, 30));
}

TEST(WidgetsImageButtonRendering, DrawsTheFaceOfEachLook) {
    CustomImageButton button;
    button.resize(32, 32);
    button.setFaceFamily(QStringLiteral("btn_face"));
    // Scales the stored picture to the button's 32 by 32 size, so both images are sampled at the
    // same spot.
    const auto faceCentre = [](const QString& name) {
        const QImage face = ImageStore::shared().pixmap(name).toImage().scaled(32, 32);
        return face.pixelColor(16, 16);
    };
    struct Case {
        const char* what;
        bool enabled, hovered, pressed;
        const char* face;
    };
    // The pressed row expects the _s face, because hover with a press gives the selected look;
    // disabled wins over both flags.
    const Case cases[] = {
        {"normal", true, false, false, "btn_face_n"},
        {"hover", true, true, false, "btn_face_f"},
        {"pressed", true, true, true, "btn_face_s"},
        {"disabled", false, true, true, "btn_face_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.setEnabled(c.enabled);
        button.hover().setPointerInView(c.hovered);
        button.hover().setPressed(c.pressed);
        EXPECT_EQ(button.currentFaceName(), QString::fromLatin1(c.face));
        const QImage image = render(&button);
        EXPECT_EQ(image.pixelColor(16, 16), faceCentre(QString::fromLatin1(c.face)));
    }
}

TEST(WidgetsCheckButtonRendering, DrawsTheBoxOfStateAndLook) {
    CustomImageCheckButton button;
    button.resize(150, 20);
    button.setBoxFamilies(QStringLiteral("btn_check_on"), QStringLiteral("btn_check_off"));
    struct Case {
        bool checked, enabled, hovered, pressed;
        const char* box;
    };
    // A row picks its box by state, then by look: {true, true, false, true} is checked and pressed
    // without hover, so btn_check_on_s.
    const Case cases[] = {
        {true, true, false, false, "btn_check_on_n"},   {true, true, true, false, "btn_check_on_f"},
        {true, true, false, true, "btn_check_on_s"},    {true, false, true, true, "btn_check_on_d"},
        {false, true, false, false, "btn_check_off_n"}, {false, true, true, false, "btn_check_off_f"},
        {false, true, true, true, "btn_check_off_s"},   {false, false, false, false, "btn_check_off_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        button.setChecked(c.checked);
        button.setIsEnabled(c.enabled);
        // Set afresh per row because drawing a disabled button below changes the hover flag.
        button.hover().setPointerInView(c.hovered);
        button.hover().setPressed(c.pressed);
        EXPECT_EQ(button.currentBoxName(), QString::fromLatin1(c.box));
        // Painting a disabled button clears hover when checked and sets it when
        // not; an enabled one keeps its flags.
        render(&button);
        // In the checked disabled row hover was true and ends false; in the unchecked one it was
        // false and ends true.
        EXPECT_EQ(button.hover().isPointerInView(), c.enabled ? c.hovered : !c.checked);
    }
}

}  // namespace
}  // namespace app::widgets
