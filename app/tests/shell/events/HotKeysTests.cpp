/*
 * Sends made-up key events through Qt's event delivery and checks which notifications the hot-key
 * watcher posts in answer. The fixture registers the watcher, a test presses or releases keys on a
 * window, and an observer on the in-process centre records what comes out. That centre is shared
 * by the whole test program, so the observer has to take itself off again after each test.
 */
#include <QKeyEvent>
#include <QObject>
#include <QWindow>

#include "EventsTestKit.h"
#include "engine/values/InputNotifications.h"
#include "platform/NotificationCenter.h"
#include "shell/events/HotKeys.h"

namespace events_test {
namespace {

// What the hot keys post on the in-process centre while it lives.
class PostedKeys {
public:
    PostedKeys() {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The callback keeps a pointer to this object, which must therefore stay where it is until
        // the destructor removes the observer.
        m_cancel = center.addObserver(app::events::kCancelCalibrationHotKeyPressed, [this](const auto&) { ++cancels; });
        m_arrow = center.addObserver(app::values::kArrowKeyPressedNotification, [this](const platform::Notification& n) {
            arrows.push_back(n.userInfo.at(app::values::kPressedArrowObjectKey).toInteger(-1));
        });
    }
    // Without the removal, a key posted in a later test would call into a destroyed object.
    ~PostedKeys() {
        platform::NotificationCenter::defaultCenter().removeObserver(m_cancel);
        platform::NotificationCenter::defaultCenter().removeObserver(m_arrow);
    }
    int cancels = 0;
    std::vector<std::int64_t> arrows;

private:
    platform::NotificationCenter::ObserverId m_cancel;
    platform::NotificationCenter::ObserverId m_arrow;
};

class HotKeysTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the watcher and the observers are both in place before
    // the first key. It uses EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // constructor.
    HotKeysTest() { EXPECT_TRUE(keys.registerForCancelCalibrationHotKeyWatcher()); }

    void press(int key, Qt::KeyboardModifiers modifiers, QObject* receiver = nullptr) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers before it returns, so the counts can be checked right after a press
        // with no event loop.
        QCoreApplication::sendEvent(receiver != nullptr ? receiver : &window, &down);
    }
    void release(int key) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &up);
    }

    bool errorDialogOpen = false;
    // Asks the flag anew whenever the watcher calls it, so a test can open the pop-up after
    // registration.
    app::events::HotKeys keys{[this] { return errorDialogOpen; }};
    QWindow window;
    PostedKeys posted;
};

struct CancelKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Notifications expected from the one press: 1 for the exact combination, 0 for anything else.
    int cancels;
};

class CancelHotKeyTest : public HotKeysTest, public ::testing::WithParamInterface<CancelKeyCase> {};

TEST_P(CancelHotKeyTest, isCtrlAltXWithNoOtherModifier) {
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(posted.cancels, GetParam().cancels);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CancelHotKeyTest,
    ::testing::Values(CancelKeyCase{"CtrlAltX", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, 1},
                      CancelKeyCase{"CtrlAltShiftX", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 0},
                      CancelKeyCase{"CtrlAltMetaX", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, 0},
                      CancelKeyCase{"CtrlX", Qt::Key_X, Qt::ControlModifier, 0},
                      CancelKeyCase{"AltX", Qt::Key_X, Qt::AltModifier, 0},
                      CancelKeyCase{"CtrlAltC", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HotKeysTest, nothingIsPostedWhileAnErrorPopUpIsOpen) {
    errorDialogOpen = true;
    // The same keys give one cancel in the parameterised test, so the zero here is due to the
    // pop-up.
    press(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(posted.cancels, 0);
}

TEST_F(HotKeysTest, aKeyIsSeenOnceAtItsWindowAndNotAgainOnTheWayToItsWidgets) {
    // A plain object that is not a window stands for a later receiver of the same key press.
    QObject control;
    press(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, &control);
    EXPECT_EQ(posted.cancels, 0);
    press(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(posted.cancels, 1);
}

TEST_F(HotKeysTest, leftAndRightArrowsDownAndUpAreCodes1To4) {
    press(Qt::Key_Left, Qt::NoModifier);
    press(Qt::Key_Right, Qt::NoModifier);
    release(Qt::Key_Left);
    release(Qt::Key_Right);
    press(Qt::Key_Up, Qt::NoModifier);
    // Left down is 1, right down 2, left up 3 and right up 4. The Up key pressed last must add
    // nothing.
    EXPECT_EQ(posted.arrows, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST_F(HotKeysTest, afterUnregisteringNoKeyIsSeen) {
    // One call ends both the cancel key and the arrow keys.
    keys.unregister();
    press(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    press(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(posted.cancels, 0);
    EXPECT_TRUE(posted.arrows.empty());
}

}  // namespace
}  // namespace events_test
