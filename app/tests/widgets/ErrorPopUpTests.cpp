/*
 * Checks the error pop-up's height arithmetic on plain numbers first, then the widget itself
 * inside a 600 by 600 scene. The fixture gives each test a pop-up wired to a handler that keeps
 * its reports, so a test acts on the pop-up and then compares the record with what the action
 * should have sent. The button test makes its own pop-ups in the same scene and empties the record
 * before each round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PointerScene.h"
#include "widgets/CustomImageButton.h"
#include "widgets/ErrorPopUpSizing.h"
#include "widgets/IErrorDialogEventHandler.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"

namespace app::widgets {
namespace {

struct Report {
    QString message;
    std::int32_t origin;
    std::int32_t flow;
};

class RecordingHandler : public IErrorDialogEventHandler {
public:
    void handleErrorDialogOKEvent(const QString& message, std::int32_t origin, std::int32_t flow) override {
        // The message is stored in the record by value, so it can still be compared after the
        // pop-up has cleared its own.
        reports.push_back({message, origin, flow});
    }
    std::vector<Report> reports;
};

// The height is 195 plus 21 for each full 22 pixels of text: 43.99 holds one, giving 216, and 66
// holds three, giving 258.
TEST(WidgetsErrorPopUpSizing, HeightGrowsBy21PerWhole22Pixels) {
    const std::pair<double, int> cases[] = {{0, 195},   {21.9, 195}, {22, 216}, {43.99, 216},
                                            {44, 237},  {65, 237},   {65.9, 237}, {66, 258}};
    for (const auto& [fittingHeight, height] : cases) {
        SCOPED_TRACE(fittingHeight);
        EXPECT_EQ(errorPopUpHeight(fittingHeight), height);
    }
}

TEST(WidgetsErrorPopUpSizing, KeepsTheBottomEdge) {
    const QRect grown = withHeightKeepingBottom(QRect(10, 300, 440, 195), 258);
    // The 63 extra pixels come off the top, 300 to 237, so top plus height stays 495.
    EXPECT_EQ(grown, QRect(10, 237, 440, 258));
}

class WidgetsErrorPopUp : public ::testing::Test {
protected:
    void SetUp() override {
        m_popUp = new KestErrorPopUpViewController(m_scene.window());
        m_popUp->setEventHandler(&m_handler);
        m_popUp->move(80, 300);
    }
    testing::PointerScene m_scene{QSize(600, 600)};
    KestErrorPopUpViewController* m_popUp = nullptr;
    RecordingHandler m_handler;
};

TEST_F(WidgetsErrorPopUp, GrowsUpwardsWithTheMessage) {
    m_popUp->setErrorMsg(QStringLiteral("The instrument is not connected."));
    const QRect oneLine = m_popUp->geometry();
    EXPECT_EQ(oneLine.height(), 195);
    QString longMessage;
    for (int sentence = 0; sentence < 8; ++sentence) longMessage += QStringLiteral("The instrument is not connected. ");
    m_popUp->setErrorMsg(longMessage);
    const QRect manyLines = m_popUp->geometry();
    EXPECT_GT(manyLines.height(), 195);
    // How many lines the text wraps to depends on the font, so the check asks only for whole steps
    // of 21.
    EXPECT_EQ((manyLines.height() - 195) % 21, 0);
    EXPECT_EQ(manyLines.bottom(), oneLine.bottom());
    EXPECT_EQ(manyLines.left(), oneLine.left());
}

TEST_F(WidgetsErrorPopUp, ShowsMarkupAsPlainText) {
    // The tags, the bare less-than sign and the line break must all come back unchanged.
    m_popUp->setErrorMsg(QStringLiteral("<b>1 < 2</b>\nsecond line"));
    EXPECT_EQ(m_popUp->readCurrentMessage(), QStringLiteral("<b>1 < 2</b>\nsecond line"));
}

TEST_F(WidgetsErrorPopUp, EachButtonReportsItsFlowOnceAndClearsTheMessage) {
    struct Case {
        const char* what;
        bool useOk;
        std::int32_t flow;
    };
    for (const Case& c : {Case{"OK", true, 2}, Case{"close", false, 1}}) {
        SCOPED_TRACE(c.what);
        m_handler.reports.clear();
        auto* popUp = new KestErrorPopUpViewController(m_scene.window());
        popUp->setEventHandler(&m_handler);
        popUp->move(80, 100);
        popUp->setErrorMsg(QStringLiteral("Calibration failed."));
        ASSERT_TRUE(m_scene.show());
        popUp->show();
        // The cast gives both arms of the conditional one type, QWidget*.
        QWidget* button = c.useOk ? static_cast<QWidget*>(popUp->okButton()) : popUp->closeButton();
        m_scene.pointerOut();
        m_scene.pointerInto(button);
        m_scene.click(m_scene.centreOf(button));
        // Asks for a second close with the other flow, 1 after OK and 2 after close. It must add
        // no report, so the record keeps one entry with the button's own flow.
        popUp->closeDialog(c.flow == 2 ? 1 : 2);
        // Stops the test here on a wrong count, since the lines below index the first report.
        ASSERT_EQ(m_handler.reports.size(), 1u);
        EXPECT_EQ(m_handler.reports[0].message, QStringLiteral("Calibration failed."));
        EXPECT_EQ(m_handler.reports[0].origin, 0);
        EXPECT_EQ(m_handler.reports[0].flow, c.flow);
        EXPECT_TRUE(popUp->readCurrentMessage().isEmpty());
        EXPECT_FALSE(popUp->isVisible());
        delete popUp;
    }
}

}  // namespace
}  // namespace app::widgets
