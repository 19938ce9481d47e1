/*
 * Checks the text fields KestTextField and HDRTextField: font fitting, the face image chosen for
 * each state, selection, and the pointer reports of the HDR kind. The fixture adds fields to the
 * scene's window. Some tests move the pointer through the scene, others set the field's hover
 * state directly when only the resulting face matters. Where fields are compared side by side, one
 * of them is moved, since addField puts each at the same place.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QSignalSpy>
#include <QTest>

#include "PointerScene.h"
#include "widgets/HDRTextField.h"
#include "widgets/ImageStore.h"
#include "widgets/KestTextField.h"

namespace app::widgets {
namespace {

using testing::colourDistance;

class WidgetsTextField : public ::testing::Test {
protected:
    template <class Field>
    Field* addField() {
        auto* field = new Field(m_scene.window());
        field->setGeometry(40, 40, 100, 30);
        field->setIdentifier(QStringLiteral("KNEE_1"));
        return field;
    }
    testing::PointerScene m_scene;
};

// The font set on the field is the upper limit and has to be kept apart from the fitted one,
// because font() reports the fitted size. If each fit started from the last result, the text could
// shrink to 12 but never grow back to 15 and then 24.
TEST_F(WidgetsTextField, TextSizeFollowsTheFieldsOwnFontNotThePreviousFit) {
    auto* field = addField<KestTextField>();
    field->resize(100, 20);
    QFont own(QStringLiteral("DejaVu Sans"));
    own.setPixelSize(24);
    field->setFont(own);
    field->setText(QStringLiteral("12345678901234567890"));
    EXPECT_EQ(field->textSize(), 12);
    EXPECT_EQ(field->font().pixelSize(), 12);
    // Fitting again, or after a repaint, gives the same size.
    testing::render(field);
    EXPECT_EQ(field->textSize(), 12);
    field->setText(QStringLiteral("123456789"));
    EXPECT_EQ(field->textSize(), 15);
    field->setText(QStringLiteral("12"));
    EXPECT_EQ(field->font().pixelSize(), 24);
}

// Faces that are opaque all over, so a face drawn over the text would hide it.
TEST_F(WidgetsTextField, TypedDigitsStayVisibleOverEveryFace) {
    auto* field = addField<KestTextField>();
    field->setFaceFamily(QStringLiteral("btn_face"));
    // The hover and normal faces come from the family name plus a suffix; the pressed face is
    // given by its full name.
    field->setPressedImage(QStringLiteral("btn_face_s"));
    ASSERT_TRUE(m_scene.show());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("6500"));
    // Stops here if the typing did not arrive, as the pixel counts below would then be
    // meaningless.
    ASSERT_EQ(field->text(), QStringLiteral("6500"));
    struct Case {
        const char* what;
        bool hovered, pressed;
        const char* face;
    };
    const Case cases[] = {{"normal", false, false, "btn_face_n"},
                          {"hover", true, false, "btn_face_f"},
                          {"pressed", true, true, "btn_face_s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->hover().setPointerInView(c.hovered);
        field->hover().setPressed(c.pressed);
        EXPECT_EQ(field->currentFaceName(), QString::fromLatin1(c.face));
        const QImage image = testing::render(field);
        // The sample at the left edge is pure face. The digits are looked for in the middle, x 30
        // to 69 and y 8 to 21, and a pixel counts as text when it differs strongly from that
        // sample.
        const QColor face = image.pixelColor(5, 15);
        int textPixels = 0;
        for (int x = 30; x < 70; ++x) {
            for (int y = 8; y < 22; ++y) textPixels += colourDistance(image.pixelColor(x, y), face) > 200 ? 1 : 0;
        }
        EXPECT_GT(textPixels, 10);
    }
}

TEST_F(WidgetsTextField, CaretIsWhite) {
    auto* field = addField<KestTextField>();
    ASSERT_TRUE(m_scene.show());
    field->setFocus();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::white));
    // A see-through base lets the face image show behind the text.
    EXPECT_EQ(field->palette().color(QPalette::Base).alpha(), 0);
    EXPECT_EQ(field->objectName(), QStringLiteral("KNEE_1"));
}

TEST_F(WidgetsTextField, EditablePressStaysPressedUntilThePointerLeaves) {
    auto* field = addField<KestTextField>();
    field->setFaceFamily(QStringLiteral("txt_field"));
    ASSERT_TRUE(m_scene.show());
    m_scene.pointerOut();
    m_scene.pointerInto(field);
    m_scene.click(m_scene.centreOf(field));
    // The click includes the release, so the pressed face has outlived the button; only leaving
    // the field ends it.
    EXPECT_EQ(field->currentFaceName(), QStringLiteral("txt_field_p"));
    m_scene.pointerOut();
    EXPECT_EQ(field->currentFaceName(), QStringLiteral("txt_field_n"));
}

// A value that takes no typing is read, not worked: a double click or a drag
// over it selects nothing, where an editable field's text is selected.
TEST_F(WidgetsTextField, ReadOnlyValueTakesNoSelection) {
    auto* value = addField<KestTextField>();
    value->setText(QStringLiteral("6500"));
    value->setReadOnly(true);
    value->setFocusPolicy(Qt::NoFocus);
    // The editable field is the counter-check: the same gestures must select something here, or
    // the read-only result would prove nothing.
    auto* entry = addField<KestTextField>();
    entry->move(40, 90);
    entry->setText(QStringLiteral("6500"));
    ASSERT_TRUE(m_scene.show());
    for (KestTextField* field : {value, entry}) {
        const QPoint centre = m_scene.centreOf(field);
        QTest::mouseDClick(m_scene.window()->windowHandle(), Qt::LeftButton, {}, centre);
        // The drag runs from 30 left of the centre to 30 right of it, x 20 to 80 in a field 100
        // wide, so it crosses the text without leaving the field.
        QTest::mousePress(m_scene.window()->windowHandle(), Qt::LeftButton, {}, centre - QPoint(30, 0));
        QTest::mouseMove(m_scene.window()->windowHandle(), centre + QPoint(30, 0));
        QTest::mouseRelease(m_scene.window()->windowHandle(), Qt::LeftButton, {}, centre + QPoint(30, 0));
    }
    EXPECT_FALSE(value->hasSelectedText()) << "the read-only value shows a selection";
    EXPECT_TRUE(entry->hasSelectedText());
}

TEST_F(WidgetsTextField, HdrFieldReportsThePointerWhileTrackingEvenWhenDisabled) {
    auto* field = addField<HDRTextField>();
    QSignalSpy entered(field, &HDRTextField::mouseEnteredTextField);
    QSignalSpy exited(field, &HDRTextField::mouseExitedTextField);
    ASSERT_TRUE(m_scene.show());
    m_scene.pointerOut();
    struct Case {
        const char* what;
        bool enabled, tracking;
        int reports;
        bool hovers;
    };
    // Reports depend on tracking alone, while isMouseInTextField() needs the field to be enabled
    // as well.
    const Case cases[] = {{"enabled", true, true, 1, true},
                          {"disabled", false, true, 1, false},
                          {"tracking off", true, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Field and spies are shared by the three cases, so the counts have to start from zero
        // each time.
        entered.clear();
        exited.clear();
        field->setEnabled(c.enabled);
        field->setHoverTracking(c.tracking);
        m_scene.pointerInto(field);
        EXPECT_EQ(field->isMouseInTextField(), c.hovers);
        m_scene.pointerOut();
        EXPECT_EQ(entered.count(), c.reports);
        EXPECT_EQ(exited.count(), c.reports);
        // Without a report the spy is empty and at(0) would be out of range.
        if (c.reports > 0) {
            EXPECT_EQ(entered.at(0).at(0).toString(), QStringLiteral("KNEE_1"));
        }
    }
}

TEST_F(WidgetsTextField, HdrFieldShowsItsHoverFaceWhileEdited) {
    auto* hdr = addField<HDRTextField>();
    auto* plain = addField<KestTextField>();
    plain->move(40, 100);
    hdr->setFaceFamily(QStringLiteral("txt_field"));
    plain->setFaceFamily(QStringLiteral("txt_field"));
    ASSERT_TRUE(m_scene.show());
    hdr->setFocus();
    EXPECT_EQ(hdr->currentFaceName(), QStringLiteral("txt_field_f"));
    // Focus can be in one field only, so this also ends the editing of the HDR field, which must
    // then go back to its normal face. The plain field keeps its normal face even with focus.
    plain->setFocus();
    EXPECT_EQ(plain->currentFaceName(), QStringLiteral("txt_field_n"));
    EXPECT_EQ(hdr->currentFaceName(), QStringLiteral("txt_field_n"));
    // Setting the hover state by hand and refreshing the border must not make the field claim that
    // the pointer is inside.
    hdr->hover().setPointerInView(true);
    hdr->refreshBorder();
    EXPECT_FALSE(hdr->isMouseInTextField());
}

}  // namespace
}  // namespace app::widgets
