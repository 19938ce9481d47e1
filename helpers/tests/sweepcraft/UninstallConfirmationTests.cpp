/*
 * Checks the uninstall question on the real dialog, first by sampling pixels of a grabbed image,
 * then by clicking both buttons and reading the dialog's result.
 */
#include "UninstallConfirmation.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include "HelperTestSupport.h"

namespace {

using helpers::sweepcraft::UninstallConfirmation;

QColor colorAt(const QImage& image, const QPoint& point) {
    return image.pixelColor(point);
}

// The dialog as drawn: its background, the two buttons in their colours with
// Keep before Remove, and light text on the dark background.
TEST(SweepcraftConfirmation, TheDialogShowsTheQuestionAndBothAnswers) {
    UninstallConfirmation dialog;
    dialog.show();
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return dialog.isVisible(); }));
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QRect keep = dialog.keepButton()->geometry();
    const QRect remove = dialog.removeButton()->geometry();

    // geometry() is relative to a button's parent, so these points fit the image as long as the
    // buttons are direct children of the dialog and one image pixel is one logical pixel.
    EXPECT_EQ(colorAt(image, QPoint(4, 4)), UninstallConfirmation::kBackground);
    EXPECT_EQ(colorAt(image, QPoint(keep.left() + 3, keep.top() + 3)), UninstallConfirmation::kKeepButton);
    EXPECT_EQ(colorAt(image, QPoint(remove.left() + 3, remove.top() + 3)), UninstallConfirmation::kRemoveButton);
    EXPECT_LT(keep.right(), remove.left());
    // Counts just the rows above the Keep button, so light button labels cannot stand in for a
    // missing title or message.
    int lightPixels = 0;
    for (int y = 0; y < keep.top(); ++y) {
        for (int x = 0; x < image.width(); ++x) lightPixels += colorAt(image, QPoint(x, y)).lightness() > 200 ? 1 : 0;
    }
    EXPECT_GT(lightPixels, 200) << "the title and the message are drawn";
}

TEST(SweepcraftConfirmation, RemoveAcceptsAndKeepRefuses) {
    UninstallConfirmation dialog;
    dialog.show();
    dialog.removeButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Answering closed the dialog, so it is shown again for the second answer. click() runs the
    // connected slots directly, and the result can be read without an event loop.
    dialog.show();
    dialog.keepButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.keepButton()->isDefault()) << "Return keeps the files";
}

}  // namespace
