#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "../LabFixture.h"
#include "frame/RunThreads.h"

namespace {

// The application reads the result record and saves the profile from its own
// threads while a run may be writing them: every read is a whole record.
class ReadsDuringARun : public LabFixture {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("lumivane-reads-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        LabFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    bool save(const std::string& name) {
        const std::u16string name16(name.begin(), name.end());
        const std::string folderText = folder.string();
        const std::u16string folder16(folderText.begin(), folderText.end());
        return wrapper->SaveProfile(const_cast<char16_t*>(name16.data()), static_cast<int>(name16.size()),
                                    const_cast<char16_t*>(folder16.data()), static_cast<int>(folder16.size())) == 0;
    }
    std::vector<unsigned char> read(const std::string& name) {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static std::uint32_t declaredSize(const std::vector<unsigned char>& profile) {
        return (std::uint32_t{profile[0]} << 24) | (std::uint32_t{profile[1]} << 16) |
               (std::uint32_t{profile[2]} << 8) | std::uint32_t{profile[3]};
    }
    std::filesystem::path folder;
};

TEST_F(ReadsDuringARun, ResultAndProfileAreReadWholeWhileTheRunWritesThem) {
    openLab();
    runCalibration(labCalibrationTarget());
    ASSERT_EQ(application->statuses().back(), 330);

    EngineThreadHandle handle = 0;
    ASSERT_EQ(wrapper->StartCalibrationProcess(labCalibrationTarget(), &handle), 0);
    CalibrationResultInfo record;
    ASSERT_EQ(wrapper->ReadCalibrationResult(record), 0);
    EXPECT_EQ(record.fResultBrightness, 0.0F) << "the earlier run's result is withdrawn when a new run starts";
    EXPECT_FALSE(save("Withdrawn.icc")) << "and so is its profile";

    int reads = 0;
    int saves = 0;
    while (tintor::frame::isRunThreadRunning(handle)) {
        ASSERT_EQ(wrapper->ReadCalibrationResult(record), 0);
        const bool empty = record.fResultBrightness == 0.0F && record.iResultColorTemp == 0;
        const bool whole = record.fResultBrightness > 0.0F && record.iResultColorTemp > 0;
        EXPECT_TRUE(empty || whole) << "read " << reads;
        ++reads;
        if (save("During.icc")) {
            const auto profile = read("During.icc");
            ASSERT_GE(profile.size(), 128U);
            EXPECT_EQ(declaredSize(profile), profile.size()) << "a saved profile is complete";
            ++saves;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(wrapper->StopCalibrationProcess(false), 0);
    ASSERT_EQ(application->statuses().back(), 330);
    EXPECT_GT(reads, 0);

    const auto delivered = application->calibrationResults();
    ASSERT_EQ(delivered.size(), 2U);
    ASSERT_EQ(wrapper->ReadCalibrationResult(record), 0);
    EXPECT_EQ(record.fResultBrightness, delivered.back().fResultBrightness);
    EXPECT_EQ(record.iResultColorTemp, delivered.back().iResultColorTemp);
    EXPECT_EQ(record.fResultGamma, delivered.back().fResultGamma);
    ASSERT_TRUE(save("After.icc"));
    EXPECT_EQ(declaredSize(read("After.icc")), read("After.icc").size());
}

// The application's threads detect the scaler again (the OSD lock of a cancel
// or of the correction-matrix stop) and move the progress bar's flags while
// the run reads the scaler record and raises and clears its own block: the run
// still reaches its outcome.
TEST_F(ReadsDuringARun, ScalerRecordAndProgressFlagsAreSharedWithTheApplicationsThreads) {
    openLab();
    EngineThreadHandle handle = 0;
    ASSERT_EQ(wrapper->StartCalibrationProcess(labCalibrationTarget(), &handle), 0);
    int rounds = 0;
    while (tintor::frame::isRunThreadRunning(handle)) {
        EXPECT_EQ(wrapper->UnLockMonitorOSD(), 0) << "round " << rounds;
        wrapper->UpdateHideProgressBar(rounds % 2 == 0);
        wrapper->SetCurrentvalueOfProgressBar(static_cast<unsigned int>(rounds % 100));
        ++rounds;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(wrapper->StopCalibrationProcess(false), 0);
    EXPECT_GT(rounds, 0);
    ASSERT_FALSE(application->statuses().empty());
    EXPECT_EQ(application->statuses().back(), 330);
}

// The application puts the monitor back to its normal mode (a monitor unplug,
// the program's quit) from its own thread while a run sets up its targets:
// what the restore reads of the run is read whole.
TEST_F(ReadsDuringARun, TheMonitorsNormalModeIsRestoredWhileARunSetsItsTargets) {
    openLab();
    EngineThreadHandle handle = 0;
    ASSERT_EQ(wrapper->StartCalibrationProcess(labCalibrationTarget(), &handle), 0);
    int restores = 0;
    while (tintor::frame::isRunThreadRunning(handle) && restores < 5) {
        wrapper->RestoreOldFirmwareState();
        ++restores;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(wrapper->StopCalibrationProcess(false), 0);
    EXPECT_GT(restores, 0);
    EXPECT_FALSE(tintor::frame::isRunThreadRunning(handle));
}

}  // namespace
