/*
 * Checks which notifications the engine's patch callbacks send out and what they carry. The bench
 * supplies a connected manager and the callback wrapper; the fixture's poster collects what the
 * manager posts. The wire test replaces that poster with the bridge to the session bus and reads
 * the resulting signal as a separate peer.
 */
#include "ManagerTestBench.h"
#include "QtTestSupport.h"
#include "manager/BridgePoster.h"

namespace managertest {
namespace {

using platform::Value;

class PatchNotifications : public ManagerBench {
protected:
    void SetUp() override {
        ManagerBench::SetUp();
        // The lambda appends in call order, which is why the tests can address the entries by
        // index.
        manager->setDistributedPoster([this](const platform::Notification& n) { posted.push_back(n); });
    }
    std::vector<platform::Notification> posted;
};

Value colour(float red, float green, float blue, float alpha) {
    return Value(Value::Array{Value(red), Value(green), Value(blue), Value(alpha)});
}

TEST_F(PatchNotifications, LevelsAreDividedBy255AsFloats) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    auto& w = wrapper();
    EXPECT_EQ(w.pfnDisplayPatch(context(), 255, 128, 0, false), 0);
    // 51, 255 and 102 become 0.2, 1 and 0.4, the last one as alpha; the 7 leaves no trace in the
    // posted entry.
    EXPECT_EQ(w.pfnDrawAnyPatch(context(), 0, 51, 255, 102, 7), 0);
    EXPECT_EQ(w.pfnPanelFreqCheck(context(), 255, 255, 255), 0) << "not for this instrument";
    manager->recordActiveCalibrator(e_CALIBRATOR_GS1160B, e_MODE_GENERIC);
    EXPECT_EQ(w.pfnPanelFreqCheck(context(), 0, 0, 255), 0);

    // Four calls leave three entries: the panel check made before the GS1160B was recorded answers
    // 0 without posting.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].name, "AlgoCalibrationPatch");
    EXPECT_EQ(posted[0].userInfo,
              (platform::UserInfo{{"Color", colour(1.0f, 0.50196081f, 0.0f, 1.0f)}, {"TestProfile", Value(false)}}));
    EXPECT_EQ(posted[1].name, "AlgoCalibrationPatchForPanelFreq");
    EXPECT_EQ(posted[1].userInfo, (platform::UserInfo{{"Color", colour(0.0f, 0.2f, 1.0f, 0.4f)}}));
    EXPECT_EQ(posted[2].name, "AlgoCalibrationPatchForPanelFreq");
    EXPECT_EQ(posted[2].userInfo, (platform::UserInfo{{"Color", colour(0.0f, 0.0f, 1.0f, 1.0f)}}));
}

// Another program on the session bus reads the signal from the raw message.
TEST_F(PatchNotifications, ACalibrationPatchOnTheWire) {
    platform::qt::DistributedNotifications bridge;
    ASSERT_TRUE(bridge.isConnected());
    qt_test::Peer peer;
    ASSERT_TRUE(peer.isReady());
    manager->setDistributedPoster(lumivane::manager::bridgePoster(bridge));
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());

    EXPECT_EQ(wrapper().pfnDisplayPatch(context(), 255, 128, 0, false), 0);
    // The float nearest to 128 / 255 is widened to a double on the bus, hence the longer digits.
    EXPECT_EQ(peer.nextLine(), R"(ssa{sv} s:"AlgoCalibrationPatch" s:"" )"
                               R"(a{sv}[s:"Color"=av[d:1,d:0.50196081399917603,d:0,d:1],s:"TestProfile"=b:false])");
}

}  // namespace
}  // namespace managertest
