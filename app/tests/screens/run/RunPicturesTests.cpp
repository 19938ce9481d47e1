/*
 * Checks that the run screens' picture names lead to drawn images, both those the step table
 * yields and those found as literals in the sources, and that an unknown name is recorded as
 * missed.
 */
#include <gtest/gtest.h>

#include "screens/run/RunPictures.h"
#include "screens/run/RunStepTable.h"
#include "tests/widgets/SourceLiterals.h"
#include "widgets/ImageStore.h"

namespace {

using app::run::firstStep;
using app::run::runPicture;

// Something is drawn: not every pixel is transparent.
bool hasInk(const QImage& image) {
    // A null image has no rows, so it counts as having no ink and fails the callers' checks.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) return true;
        }
    }
    return false;
}

TEST(RunPictures, EveryFirstStepOfEveryInstrumentHasItsPicture) {
    for (std::int32_t type = 0; type <= 30; ++type) {
        for (std::int32_t disk = 0; disk <= 5; ++disk) {
            for (const bool secondSensorModel : {false, true}) {
                const std::string picture = firstStep(type, disk, secondSensorModel).picture;
                // An empty name means that the step sets no picture.
                if (picture.empty()) continue;
                EXPECT_TRUE(hasInk(runPicture(QString::fromStdString(picture))))
                    << "type " << type << ", disk " << disk << ": " << picture;
            }
        }
    }
}

TEST(RunPictures, EveryPictureTheScreensNameIsDrawn) {
    const auto named = source_literals::literalsPassedTo({"runPicture", "setPicture"});
    // Without a lower bound, an empty scan would let the loop below pass unchecked.
    ASSERT_GE(named.size(), 8U) << "the scan sees the screens' pictures";
    for (const auto& literal : named) {
        EXPECT_TRUE(hasInk(runPicture(literal.text)))
            << "\"" << literal.text.toStdString() << "\" named at " << literal.where.toStdString() << " is not drawn";
    }
}

TEST(RunPictures, AnUnknownNameIsReportedToTheImageStore) {
    auto& store = app::widgets::ImageStore::shared();
    // The store is shared by the process, so names missed earlier would spoil the exact
    // comparison.
    store.clearMissedNames();
    EXPECT_TRUE(runPicture(QStringLiteral("no_such_run_picture.png")).isNull());
    EXPECT_EQ(store.missedNames(), QStringList{QStringLiteral("no_such_run_picture.png")});
    store.clearMissedNames();
}

}  // namespace
