/*
 * Checks the pictures the shared image store returns for names written out by hand. One group of
 * tests walks whole lists of names and wants a non-null picture for each; another looks at sizes,
 * at single pixels and at whether related pictures differ. The last test covers an unknown name,
 * which gives a null image and one log line. The store is one shared object, so what an earlier
 * test asked for is still known to it in a later one.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "LogCapture.h"
#include "widgets/ImageStore.h"

namespace app::widgets {
namespace {

// The names the product's widgets look up, written out here rather than taken from the store.
QStringList fixedImageNames() {
    // The list adds up to 56: 7 names here, 10 digits, 8 scroller pieces in 3 states (24), 3
    // previews, and a picture and a strip for each of 6 tutorial pages (12).
    QStringList names{"result_body_bg", "loading", "btn_dropdown_down_n", "btn_dropdown_down_f",
                      "btn_dropdown_down_d", "btn_dropdown_up_n", "btn_dropdown_up_s"};
    for (int digit = 0; digit <= 9; ++digit) names << QString("num_%1").arg(digit);
    for (const char* piece : {"top", "mid", "line", "bot", "l_left", "l_mid", "l_line", "l_right"}) {
        for (const char* state : {"n", "f", "p"}) names << QString("Scroll_%1_%2.png").arg(piece, state);
    }
    names << "preview_graph0_3_max.png" << "preview_Image_01.png" << "preview_Image_02.png";
    for (int page = 1; page <= 6; ++page) {
        names << QString("img_tutorial_0%1.png").arg(page) << QString("tutorial_flow_img_%1.png").arg(page);
    }
    return names;
}

TEST(WidgetsImageStore, DrawsEveryFixedName) {
    const QStringList names = fixedImageNames();
    // Guards the list itself, so that a name dropped by accident does not shrink the test
    // unnoticed. Adding or removing a name means changing this number too.
    ASSERT_EQ(names.size(), 56);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QPixmap image = ImageStore::shared().pixmap(name);
        ASSERT_FALSE(image.isNull());
        // Something is drawn: not every pixel is transparent.
        const QImage pixels = image.toImage();
        // Both loops test this flag, so the scan ends at the first pixel with any opacity.
        bool hasInk = false;
        for (int y = 0; y < pixels.height() && !hasInk; ++y) {
            for (int x = 0; x < pixels.width() && !hasInk; ++x) hasInk = pixels.pixelColor(x, y).alpha() > 0;
        }
        EXPECT_TRUE(hasInk);
    }
}

TEST(WidgetsImageStore, DrawsDefaultFacesForEveryStateSuffix) {
    for (const char* base : {"btn_face", "btn_close", "btn_minimize", "close", "minimize", "btn_previous", "btn_next",
                             "tutorial_left_arrow", "tutorial_right_arrow", "btn_check_on", "btn_check_off", "txt_field"}) {
        for (const char* suffix : {"_n", "_f", "_s", "_p", "_d"}) {
            const QString name = QString(base) + suffix;
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(ImageStore::shared().pixmap(name).isNull());
        }
    }
}

TEST(WidgetsImageStore, DrawsDigitsSixByTen) {
    EXPECT_EQ(ImageStore::shared().pixmap("num_8").size(), QSize(6, 10));
    // "1" and "8" differ: the digits are not one picture.
    EXPECT_NE(ImageStore::shared().pixmap("num_1").toImage(), ImageStore::shared().pixmap("num_8").toImage());
}

TEST(WidgetsImageStore, DrawsEachTutorialPageAndProgressStripOfItsOwn) {
    QList<QImage> pages;
    QList<QImage> strips;
    for (int page = 1; page <= 6; ++page) {
        const QImage picture = ImageStore::shared().pixmap(QString("img_tutorial_0%1.png").arg(page)).toImage();
        const QImage strip = ImageStore::shared().pixmap(QString("tutorial_flow_img_%1.png").arg(page)).toImage();
        EXPECT_EQ(picture.size(), QSize(640, 360)) << page;
        EXPECT_EQ(strip.size(), QSize(480, 40)) << page;
        // Each picture is compared with those of the earlier pages before it joins the list;
        // appended first, it would match itself. QImage compares contents, not identity.
        EXPECT_FALSE(pages.contains(picture)) << "page " << page << " repeats another page's picture";
        EXPECT_FALSE(strips.contains(strip)) << "strip " << page << " repeats another strip";
        pages << picture;
        strips << strip;
    }
}

TEST(WidgetsImageStore, LeavesTheTextFieldFaceClearInside) {
    const QImage face = ImageStore::shared().pixmap("txt_field_n").toImage();
    // The centre must be fully transparent so that what lies behind the face shows through, while
    // the middle of the top row must carry the border.
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2).alpha(), 0);
    EXPECT_GT(face.pixelColor(face.width() / 2, 0).alpha(), 0);
}

TEST(WidgetsImageStore, StatesOfOneFaceDiffer) {
    const QImage normal = ImageStore::shared().pixmap("btn_dropdown_down_n").toImage();
    const QImage hover = ImageStore::shared().pixmap("btn_dropdown_down_f").toImage();
    const QImage disabled = ImageStore::shared().pixmap("btn_dropdown_down_d").toImage();
    EXPECT_NE(normal, hover);
    EXPECT_NE(normal, disabled);
}

TEST(WidgetsImageStore, AnswersAnUnknownNameWithANullImageAndLogsItOnce) {
    testing::LogCapture log;
    // The name must be one that no other test asks for: the store does not repeat a log line for a
    // name it has already reported, so an earlier miss would leave this capture empty.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ImageStore::shared().pixmap("no_such_face_n").isNull());
    EXPECT_FALSE(ImageStore::hasImage("no_such_face_n"));
    // The extension is part of a scroller piece's name.
    EXPECT_TRUE(ImageStore::shared().pixmap("Scroll_top_n").isNull());
    EXPECT_EQ(log.count("no_such_face_n"), 1);
}

}  // namespace
}  // namespace app::widgets
