/*
 * Checks which auto test commands are taken up and which are refused, calling the request object
 * directly without a bus. An accepted calibration request marks the hub as serving a request,
 * stores its record and leaves a delayed task that opens the run screen; a refusal posts one error
 * reply and leaves the flag and the record alone. The tests set the flag, the run state or the
 * screen state, make the call, and then read the replies, the window calls and the collected
 * tasks. A delayed task runs only when a test asks for it.
 */
#include "AutoTestSupport.h"
#include "autotest/AutoTestRequests.h"
#include "engine/values/LocalizedText.h"

namespace {

using autotest_test::AutoTestFixture;
using autotest_test::PendingTasks;
using platform::Value;
namespace errors = app::autotest::errors;

class AutoTestRequestsTest : public AutoTestFixture {
protected:
    void SetUp() override {
        AutoTestFixture::SetUp();
        m_requests = std::make_unique<app::autotest::AutoTestRequests>(
            *m_protocol, [this](platform::Clock::Duration delay, std::function<void()> task) {
                // Tasks are kept with their delay instead of being timed, so a test can check the
                // three seconds without waiting for them.
                pending.post(delay, std::move(task));
            });
        m_hub->loadMainWindow();
        // Drops whatever loading the window recorded, so the tests can compare the whole call
        // list.
        m_window->clearCalls();
    }

    void request(platform::UserInfo userInfo) {
        m_requests->startAutoCalibration(
            platform::Notification{app::autotest::kCalibrationCommand, std::move(userInfo), {}});
    }

    PendingTasks pending;
    std::unique_ptr<app::autotest::AutoTestRequests> m_requests;
};

TEST_F(AutoTestRequestsTest, AcceptsARequestAndOpensTheRunScreenThreeSecondsLater) {
    request(validRequest());
    EXPECT_TRUE(posted.empty()) << "an accepted request is not answered yet";
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
    const auto record = m_hub->readAutoRunResultDictionary();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->calibrationStartTime, now);
    EXPECT_EQ(record->tabNumber, 7);
    // Accepting alone must not touch the window; the run screen is opened by the delayed task.
    EXPECT_TRUE(m_window->calls().empty());

    ASSERT_EQ(pending.size(), 1U);
    pending.runPosted();
    EXPECT_EQ(pending.delaysRun(), std::vector<platform::Clock::Duration>{std::chrono::seconds(3)});
    EXPECT_EQ(m_window->calls(), std::vector<std::string>{"launchCalibrationProcessViewController"});
}

TEST_F(AutoTestRequestsTest, RefusesInTheDelegatesOrderWithOneReplyEach) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        platform::UserInfo userInfo;
        const char* text;
    };
    // One request has a key without its last t, the other the right key with a text where a number
    // belongs. The reader refuses both, and the sender gets the same text for either.
    auto withUnknownKey = validRequest();
    withUnknownKey.insert_or_assign("targetBrightnes", Value(std::int32_t{120}));
    auto withWrongType = validRequest();
    withWrongType.insert_or_assign("targetBrightness", Value("120"));
    const Case cases[] = {
        // Each condition also holds the later ones, so the order shows.
        {"request being served",
         [this] {
             m_hub->updateIsAutoAppRequest(true);
             runInProgress = true;
         },
         {}, errors::kRequestInProgress},
        {"run in progress", [this] { runInProgress = true; }, {}, errors::kRunInProgress},
        {"no user info", nullptr, {}, errors::kNoUserInfo},
        {"unknown key", nullptr, withUnknownKey, errors::kInvalidData},
        {"wrong type", nullptr, withWrongType, errors::kInvalidData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posted.clear();
        runInProgress = false;
        m_hub->updateIsAutoAppRequest(false);
        m_hub->updateAutoRunResultDictionary(nullptr);
        if (c.arrange) c.arrange();
        // Read after arrange, because the first case sets the flag itself. A refusal must neither
        // clear it nor set it.
        const bool flagBefore = m_hub->readIsAutoAppRequest();

        request(c.userInfo);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(m_hub->readIsAutoAppRequest(), flagBefore);
        EXPECT_EQ(m_hub->readAutoRunResultDictionary(), nullptr);
        EXPECT_EQ(pending.size(), 0U);
        EXPECT_TRUE(selected.empty());
    }
}

// The refusal comes before anything is stored: the hub keeps the same record object, still with
// tab number 7 and not 8, and the flag stays set for the first request.
TEST_F(AutoTestRequestsTest, ASecondRequestLeavesTheFirstAsItWas) {
    request(validRequest());
    const auto first = m_hub->readAutoRunResultDictionary();
    auto second = validRequest();
    second.insert_or_assign("tabNumber", Value(std::int32_t{8}));
    request(second);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{errors::kRequestInProgress});
    EXPECT_EQ(m_hub->readAutoRunResultDictionary(), first);
    EXPECT_EQ(first->tabNumber, 7);
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
}

TEST_F(AutoTestRequestsTest, TwoInstrumentsOfOneKindEndTheRequestWithThePopUpText) {
    request(validRequest());
    // Set after the request is accepted and before its task runs, so the conflict is found only
    // when the run screen is about to open.
    m_engine->sameKindAttached = true;
    pending.runPosted();
    const std::string popUp = app::values::localizedText("T_SYSTEM_LIMITATION_FOR_PELL").toStdString();
    EXPECT_EQ(errorTexts(), std::vector<std::string>{popUp});
    // Clearing the flag lets the next request in; if it stayed set, that one would be refused as
    // already in progress.
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    EXPECT_TRUE(m_window->isErrorDialogOpen()) << "the hub still shows its pop-up";

    m_engine->sameKindAttached = false;
    posted.clear();
    request(validRequest());
    EXPECT_TRUE(posted.empty()) << "the next request is accepted";
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
}

TEST_F(AutoTestRequestsTest, TheValidationCommandOpensTheValidationAndNeverReplies) {
    // Screen states from which a validation may start. The two left out, 2 and 4, are the open run
    // screens that the next test expects to be refused.
    for (const std::int32_t state : {0, 1, 3, 5}) {
        m_hub->setCurrentUIState(state);
        m_window->clearCalls();
        m_requests->startAutoValidation(platform::Notification{app::autotest::kValidationCommand, {}, {}});
        EXPECT_EQ(m_window->calls(), std::vector<std::string>{"launchValidationProcessViewController 1"}) << state;
    }
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    EXPECT_TRUE(posted.empty());
}

// One that cannot run now would tear down what runs: it is refused once and changes nothing.
TEST_F(AutoTestRequestsTest, AValidationCommandThatCannotRunNowIsRefusedOnce) {
    struct Case {
        const char* what;
        bool served;
        bool running;
        std::int32_t state;
        const char* text;
    };
    // Each case has a single reason. States 3 and 0 are accepted by themselves, so the first two
    // rows show that a served request or a run in progress is enough to refuse; in the last two
    // the screen state does it with both flags clear.
    const Case cases[] = {
        {"a request is served", true, false, 3, errors::kRequestInProgress},
        {"a run is in progress", false, true, 0, errors::kRunInProgress},
        {"the calibration run screen is open", false, false, 2, errors::kRunInProgress},
        {"the validation run screen is open", false, false, 4, errors::kRunInProgress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posted.clear();
        m_window->clearCalls();
        m_hub->updateIsAutoAppRequest(c.served);
        runInProgress = c.running;
        m_hub->setCurrentUIState(c.state);
        m_requests->startAutoValidation(platform::Notification{app::autotest::kValidationCommand, {}, {}});
        EXPECT_TRUE(m_window->calls().empty());
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(m_hub->readIsAutoAppRequest(), c.served);
        EXPECT_EQ(m_hub->getCurrentUIState(), c.state);
    }
}

}  // namespace

namespace {

// A command the bus could not deliver gets one reply: why its sender is not
// placed, or invalid data after the delegate's first checks for a calibration.
TEST_F(AutoTestRequestsTest, ACommandTheBusCouldNotDeliverIsAnsweredOnce) {
    using Refusal = platform::qt::DistributedNotifications::Refusal;
    using Reason = Refusal::Reason;
    struct Case {
        const char* command;
        Reason reason;
        bool served;
        bool running;
        const char* text;
    };
    const char* calibration = app::autotest::kCalibrationCommand;
    const char* validation = app::autotest::kValidationCommand;
    const char* cancel = app::autotest::kCancelCommand;
    // A sender that cannot be placed is reported first, even while a request is served. With
    // unreadable data, a calibration command still goes through its usual checks, so a served
    // request or a run in progress is named before the data; validation and cancel skip those
    // checks, as their rows with served set show.
    const Case cases[] = {
        {calibration, Reason::UnreadableUserInfo, false, false, errors::kInvalidData},
        {calibration, Reason::UnreadableUserInfo, true, false, errors::kRequestInProgress},
        {calibration, Reason::UnreadableUserInfo, false, true, errors::kRunInProgress},
        {validation, Reason::UnreadableUserInfo, true, true, errors::kInvalidData},
        {cancel, Reason::UnreadableUserInfo, true, false, errors::kInvalidData},
        {calibration, Reason::SenderLeft, true, false, errors::kSenderLeft},
        {cancel, Reason::SenderUnknown, false, false, errors::kSenderUnknown},
        {validation, Reason::OtherUser, false, false, errors::kSenderOfOtherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << static_cast<int>(c.reason) << " served " << c.served
                                        << " running " << c.running);
        posted.clear();
        m_hub->updateIsAutoAppRequest(c.served);
        runInProgress = c.running;
        // The last text of the refusal is only detail: the reply must equal the fixed error text
        // and carry none of it.
        m_requests->refuseUndelivered(Refusal{c.command, c.reason, "test"});
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(m_hub->readIsAutoAppRequest(), c.served) << "a refusal leaves the served request alone";
        // Nothing is scheduled, so a refused command cannot open the run screen later.
        EXPECT_EQ(pending.size(), 0U);
    }
}

}  // namespace
