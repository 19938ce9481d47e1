/*
 * Checks how capability questions about the current monitor are answered, from catalogue records
 * on one side and from the monitor's own registers on the other. For the records, a fake display
 * source feeds a MonitorManagement, a DDC/CI model id picks the catalogue entry, and a
 * FacadeCapabilities built on that manager passes the flags on. For the registers, a reader
 * callback goes through CPanelink to a virtual lab monitor. The fixture's connect() has to run
 * before its manager is used.
 */
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestKit.h"
#include "displays/CatalogueRecordSource.h"
#include "displays/FacadeCapabilities.h"
#include "displays/MonitorManagement.h"
#include "displays/PresetBrightnessTable.h"
#include "lab/description/LabDescription.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "models/ProfileManager.h"
#include "platform/Clock.h"
#include "platform/panelink/Panelink.h"

namespace app::displays {
namespace {

using models::T_S_MONITOR_MODEL_INFORMATION;
using namespace testing;

// A small catalogue with two invented models.
models::ProfileManager inventedCatalogue() {
    // Fields left unset matter too: the tests expect them to read as false, and e3DLUTUIType as 0.
    models::ProfileManager catalogue;
    T_S_MONITOR_MODEL_INFORMATION wide;
    wide.b3DLUTSupport = true;
    wide.bIsHDRCalibrationSupported = true;
    wide.bIsAutoSchedulerSupported = true;
    wide.bIsEnablebContrastRatioSelectionDICOMTab = true;
    wide.e3DLUTUIType = 2;
    catalogue.AddMonitorProfileInfo("QX32C", wide);
    T_S_MONITOR_MODEL_INFORMATION office;
    office.bDicomSupport = true;
    office.bIsSelectPictureModeSupported = true;
    catalogue.AddMonitorProfileInfo("QX27B", office);
    return catalogue;
}

class Capabilities : public ::testing::Test {
protected:
    void connect(std::vector<OnlineDisplay> displays) {
        source.setListing({true, std::move(displays)});
        monitors = std::make_unique<MonitorManagement>(source, inventedTables());
        // Set after construction because the record source itself needs the manager.
        monitors->setCurrentModelRecordSource(catalogueRecordSource(catalogue, *monitors));
    }

    FakeDisplaySource source;
    models::ProfileManager catalogue = inventedCatalogue();
    // Null until connect() runs. Declared last, so it is destroyed before the source and catalogue
    // it was built from.
    std::unique_ptr<MonitorManagement> monitors;
};

TEST_F(Capabilities, AnswerFromTheResolvedModelsRecord) {
    connect({{1, "DP-1", false, makerEdid("QX27B")}});
    // The EDID says QX27B, so the wide-model answers below show that the DDC/CI id wins over the
    // EDID name.
    monitors->setMonitorModelIDFromDDCCI(12);  // QX32C
    const FacadeCapabilities facade(monitors.get());
    EXPECT_TRUE(facade.is3DLUTSupportedMonitor());
    EXPECT_TRUE(facade.isHDRSupportedMonitor());
    EXPECT_TRUE(facade.isAutoSchedulerSupportedMonitor());
    EXPECT_TRUE(facade.isDICOMTabContrastRatioSupportedMonitor());
    EXPECT_FALSE(facade.isCurrentMonitorSupportsDicom());
    EXPECT_FALSE(facade.isPictureModeMonitor());
    EXPECT_EQ(facade.get3DLUTTabUIType(), 2);

    // The same facade is asked again, so its answers must follow the manager's current model
    // rather than be captured at construction.
    monitors->setMonitorModelIDFromDDCCI(10);  // QX27B
    EXPECT_TRUE(facade.isCurrentMonitorSupportsDicom());
    EXPECT_TRUE(facade.isPictureModeMonitor());
    EXPECT_FALSE(facade.is3DLUTSupportedMonitor());
    EXPECT_EQ(facade.get3DLUTTabUIType(), 0);
}

TEST_F(Capabilities, SchedulerNeedsExactlyOneMonitor) {
    connect({{1, "DP-1", false, makerEdid("QX27B")}, {2, "DP-2", false, makerEdid("QX24A")}});
    monitors->setMonitorModelIDFromDDCCI(12);
    // Proves the QX32C record was found. That record has the scheduler flag on, so the false below
    // comes from the second display.
    ASSERT_TRUE(monitors->is3DLUTSupportedMonitor());
    EXPECT_FALSE(FacadeCapabilities(monitors.get()).isAutoSchedulerSupportedMonitor());
}

TEST_F(Capabilities, UnknownModelOrNoHubGivesTheDefaultRecord) {
    connect({{1, "DP-1", false, makerEdid("QX27B")}});
    // No catalogue model resolves from id 77. QX27B supports DICOM, so false also shows there is
    // no fallback to the EDID name.
    monitors->setMonitorModelIDFromDDCCI(77);
    EXPECT_FALSE(monitors->isDICOMSupportedMonitor());
    monitors->setMonitorModelIDFromDDCCI(12);
    // With id 12 still selected, the wide record would give true and 2; without a record source
    // the answers drop to false and 0.
    monitors->setCurrentModelRecordSource({});
    EXPECT_FALSE(monitors->is3DLUTSupportedMonitor());
    EXPECT_EQ(monitors->get3DLUTTabUIType(), 0);
}

TEST(StoppedEngine, EveryQueryAnswersNo) {
    const FacadeCapabilities facade(nullptr);
    EXPECT_FALSE(facade.isPictureModeMonitor());
    EXPECT_FALSE(facade.isAutoSchedulerSupportedMonitor());
    EXPECT_FALSE(facade.isGamutmappingSupportedsRGBMonitor());
    // With no manager the UI type is 1, unlike the 0 that a default record gives.
    EXPECT_EQ(facade.get3DLUTTabUIType(), 1);
    EXPECT_FALSE(facade.getCurrentMonitorModelName());
    EXPECT_FALSE(facade.getCurrentMonitorDetails());
    EXPECT_FALSE(facade.canOrbelUIEnable());
    EXPECT_EQ(facade.getOrbelExceptionalType(true, kManagerInitialised), kNoSupportedMonitor);
    // The table holds a non-zero row, so the 0 comes from having no monitor.
    EXPECT_EQ(facade.GetBrithnessForCurrentMonitor(PresetBrightnessTable{{{"QX27B", 500}}}), 0U);
}

TEST(PresetBrightness, FirstExactRowOrZero) {
    FakeDisplaySource source({true, {{1, "DP-1", false, makerEdid("QX27B")}}});
    MonitorManagement monitors(source, inventedTables());
    const FacadeCapabilities facade(&monitors);
    // QX27B appears twice and the earlier row wins, giving 600 and not 500. The QX32C row in front
    // shows that the match is by name, not position.
    const PresetBrightnessTable presets{{{"QX32C", 180}, {"QX27B", 600}, {"QX27B", 500}}};
    EXPECT_EQ(facade.GetBrithnessForCurrentMonitor(presets), 600U);
    monitors.setMonitorModelIDFromDDCCI(77);  // "Unknown"
    EXPECT_EQ(facade.GetBrithnessForCurrentMonitor(presets), 0U);
    // Matching is case-sensitive.
    EXPECT_EQ(presets.brightnessFor("qx27b"), 0U);
}

// The monitor's registers, read over the SDK from the lab monitor.
class LabRegisters {
public:
    // Passing false for initialise leaves the SDK uninitialised, which is how the tests provoke a
    // failing read.
    explicit LabRegisters(std::uint16_t panelInformation, bool initialise = true) {
        lab::LabDescription description =
            *lab::loadLabDescription(lab::labDataFolder() / "default.json").description;
        description.panelInformation = panelInformation;
        m_panelink = std::make_unique<CPanelink>(
            std::make_shared<lab::VirtualMonitorBackend>(std::make_shared<lab::VirtualMonitor>(description)));
        const std::uint32_t opcodes[] = {0xE9, 0xC8};
        if (initialise) {
            // EXPECT rather than ASSERT, since GoogleTest's fatal assertions cannot be used in a
            // constructor.
            EXPECT_EQ(m_panelink->InitializeSDK(u"tests", 1, opcodes, 2, false, false), 0);
        }
    }
    // The callback captures this, so the object must outlive it. Count and opcode are recorded
    // before the read, so failed reads show up too.
    OpcodeReader reader() {
        return [this](std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) {
            ++reads;
            lastOpcode = opcode;
            return m_panelink->GetProperty(static_cast<T_E_OPCODE>(opcode), current, maximum);
        };
    }
    int reads = 0;
    std::uint8_t lastOpcode = 0;

private:
    std::unique_ptr<CPanelink> m_panelink;
};

TEST(GamutMapping, BitEightyOfTheCapabilityWord) {
    struct Case {
        std::uint16_t word;
        bool initialised;
        bool supported;
        bool succeeds;
    };
    // Only bit 0x80 decides: 0x1080 & 0x80 is 0x80, so supported, while 0x7F sets all seven lower
    // bits and still gives no. The last case has the right bit but an uninitialised SDK, so the
    // call fails.
    for (const Case c : {Case{0x80, true, true, true}, Case{0x1080, true, true, true}, Case{0x7F, true, false, true},
                         Case{0x80, false, false, false}}) {
        LabRegisters registers(c.word, c.initialised);
        // Starts as true so that a false result proves the function wrote it, even when the read
        // failed.
        bool supported = true;
        const int result = getGamutMappingSupportedsRGBMonitor(registers.reader(), supported);
        EXPECT_EQ(result == 0, c.succeeds) << c.word;
        EXPECT_EQ(supported, c.supported) << c.word;
        EXPECT_EQ(registers.lastOpcode, kCapabilityWordOpcode);
    }
}

TEST(GamutMapping, TheStoredFlagSurvivesRebuilds) {
    FakeDisplaySource source({true, {{1, "DP-1", false, makerEdid("QX27B")}}});
    MonitorManagement monitors(source, inventedTables());
    EXPECT_FALSE(FacadeCapabilities(&monitors).isGamutmappingSupportedsRGBMonitor());
    monitors.setGamutmappingSupportedsRGBMonitor(true);
    // The flag was set by hand, so a rebuild that reset it would bring back the initial false.
    monitors.reInitMonitorMangament();
    EXPECT_TRUE(FacadeCapabilities(&monitors).isGamutmappingSupportedsRGBMonitor());
}

TEST(ScalerType, OneReadThenSixTenthsOfASecondOnTheClock) {
    const platform::ScopedTimeScale noWaiting(0.0);
    std::vector<platform::Clock::Duration> waits;
    // The observer receives the nominal duration, so 600 ms can be checked although the time scale
    // is 0.0. It writes to waits by reference, so waits is declared first.
    const platform::ScopedWaitObserver observer([&waits](platform::Clock::Duration nominal) { waits.push_back(nominal); });
    LabRegisters registers(0);
    getCurrentMonitorScalarTypeFromDDCCI(registers.reader());
    EXPECT_EQ(registers.reads, 1);
    EXPECT_EQ(registers.lastOpcode, kDisplayControllerTypeOpcode);
    // Must be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.back(), std::chrono::milliseconds(600));
}

}  // namespace
}  // namespace app::displays
