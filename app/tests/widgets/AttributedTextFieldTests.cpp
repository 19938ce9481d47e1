/*
 * Exercises a label whose setters may be called from another thread. Such calls are queued and run
 * when the label's thread processes events, so the tests join the worker first, then run the event
 * loop and read the label. Calls for a label that has ended by then must do nothing, while those
 * for a living one still run.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QApplication>

#include "EndedInPlace.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/Localiser.h"

namespace app::widgets {
namespace {

TEST(WidgetsAttributedTextField, SettersFromAWorkerApplyLaterInCallOrder) {
    KestAttributedTextField label;
    label.setText(QStringLiteral("before"));
    std::thread worker([&label] {
        label.setLocalizationID(QStringLiteral("T_TUTORIAL"));
        label.setTextFieldFontSize(13);
        label.setTextFieldFontSize(10);
        label.setLocalizationID(QStringLiteral("T_DAILY"));
    });
    worker.join();
    // No events have run since the setters were queued, so the old text still stands.
    EXPECT_EQ(label.text(), QStringLiteral("before"));
    QApplication::processEvents();
    // The queued setters ran in call order, so the last key and the last size, 10 after 13, win.
    EXPECT_EQ(label.text(), localizedString(QStringLiteral("T_DAILY")));
    EXPECT_EQ(label.font().pixelSize(), 10);
}

TEST(WidgetsAttributedTextField, KeyWithoutTextShowsTheKey) {
    KestAttributedTextField label;
    label.setLocalizationID(QStringLiteral("T_NOT_TRANSLATED"));
    QApplication::processEvents();
    EXPECT_EQ(label.text(), QStringLiteral("T_NOT_TRANSLATED"));
}

TEST(WidgetsAttributedTextField, LabelDeletedWithSettersPendingIsLeftAlone) {
    testing::EndedInPlace<KestAttributedTextField> gone;
    KestAttributedTextField* label = gone.make();
    KestAttributedTextField live;
    std::thread worker([label, &live] {
        label->setLocalizationID(QStringLiteral("T_TUTORIAL"));
        label->setTextFieldFontSize(12);
        live.setLocalizationID(QStringLiteral("T_DAILY"));
    });
    worker.join();
    // The label ends after its setters are queued and before they run, the gap in which a queued
    // call could reach a dead object.
    gone.end();
    QApplication::processEvents();
    EXPECT_TRUE(gone.untouchedSinceTheEnd());
    EXPECT_EQ(live.text(), localizedString(QStringLiteral("T_DAILY"))) << "the setters queued after them still apply";
}

TEST(WidgetsAttributedTextField, KeepsTheOwnersValuesWithoutShowingThem) {
    KestAttributedTextField label;
    label.setText(QStringLiteral("shown"));
    // Raw text and progress are stored for the owner to read back; neither replaces the shown
    // text.
    label.updateRawText(QStringLiteral("Measuring"));
    label.updateProgressValue(42);
    EXPECT_EQ(label.rawText(), QStringLiteral("Measuring"));
    EXPECT_EQ(label.progressValue(), 42);
    EXPECT_EQ(label.text(), QStringLiteral("shown"));
}

}  // namespace
}  // namespace app::widgets
