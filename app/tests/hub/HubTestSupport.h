/*
 * Builds the hub under test afresh for each test, with its preference file in a temporary folder.
 * SetUp wires the preferences, the fake facade and the window factory into the hub, then adds two
 * monitor models to its catalogue. Tests steer the hub by changing m_engine's fields or copying a
 * fixture over the preference file, and then query it.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/PreferenceManager.h"
#include "shell/hub/IEngineFacadeQueries.h"
#include "shell/hub/RecordingMainWindowController.h"
#include "shell/hub/UIManager.h"

// The engine facade as a test sets it.
struct FakeEngineFacade : IEngineFacadeQueries {
    std::optional<std::string> modelName;
    std::uint32_t displayId = 0xFFFFFFFF;
    bool supports3DLUT = false;
    std::uint16_t rawPeakBrightness = 0;
    bool sameKindAttached = false;
    std::int32_t startState = 0;
    bool pictureModeChangeAfterCalibration = false;
    bool pictureModeChangeAfterValidation = false;
    std::int64_t savedMenuType = 0;

    std::optional<std::string> currentMonitorModelName() const override { return modelName; }
    std::uint32_t currentDisplayId() const override { return displayId; }
    bool is3DLUTSupportedMonitor() const override { return supports3DLUT; }
    // The argument is ignored: every query gets the same raw value.
    std::uint16_t peakBrightness(std::int32_t) const override { return rawPeakBrightness; }
    bool isSameKindOfCalibratorAttached() const override { return sameKindAttached; }
    std::int32_t initializationStatus() const override { return startState; }
    bool isPictureModeChangeOnCalibrationSuccess() const override { return pictureModeChangeAfterCalibration; }
    bool isPictureModeChangeOnValidationSuccess() const override { return pictureModeChangeAfterValidation; }
    std::int64_t menuTypeSavedForPictureModeChange() const override { return savedMenuType; }
};

// A hub on a preference file of the test's own, with a fake facade and a
// recording main window; two invented models are added to its catalogue.
class HubTest : public ::testing::Test {
protected:
    static constexpr const char* kPlainModel = "TEST-PLAIN";
    static constexpr const char* kCombinedLutModel = "TEST-1D3D";

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep test processes running side by side apart, as in
        // "lumivane-hub-4711-FollowsTheFileAsItChanges".
        m_folder = std::filesystem::temp_directory_path() /
                   ("lumivane-hub-" + std::to_string(::getpid()) + "-" + test->name());
        // A process id can be reused, so a folder left by an interrupted run is cleared first.
        // Otherwise its preference file could be read by a test that expects none.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // No preference file exists at this point; a test that needs one copies it in after the
        // hub is built.
        m_preferences = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        m_hub = std::make_unique<UIManager>(*m_preferences);
        m_engine = std::make_shared<FakeEngineFacade>();
        // The test keeps its own shared pointer, so it can change the facade's answers after
        // handing it over.
        m_hub->setEngineFacade(m_engine);
        m_hub->setMainWindowFactory([this] {
            auto window = std::make_unique<RecordingMainWindowController>();
            // Ownership goes to the caller of the factory; m_window only observes. It stays null
            // until the factory is called, and a further call would point it at the newer window.
            m_window = window.get();
            return window;
        });
        app::models::T_S_MONITOR_MODEL_INFORMATION plain;
        plain.eSupportedHDRFeature = 5;
        plain.stGamutInfo.e1DLUTDefaultGamut = app::models::GAMUT_SRGB;
        plain.stGamutInfo.e3DLUTDefaultGamut = app::models::GAMUT_P3_D65;
        plain.mapPictureModeBrightness = {{app::models::PICTUREMODE_SRGB, 90}};
        m_hub->readProfileManager().AddMonitorProfileInfo(kPlainModel, plain);
        // Copied once plain is filled in, so both models share the default gamuts and the sRGB
        // brightness of 90. They differ only in the combined LUT flag and the HDR feature, 1 here
        // against 5.
        app::models::T_S_MONITOR_MODEL_INFORMATION combined = plain;
        combined.bIs1DLUTwith3DLUTSupported = true;
        combined.eSupportedHDRFeature = 1;
        m_hub->readProfileManager().AddMonitorProfileInfo(kCombinedLutModel, combined);
    }

    void TearDown() override {
        // The hub was built on a reference to the preferences, so it goes first. The folder goes
        // last, so files written during either destruction are removed too.
        m_hub.reset();
        m_preferences.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path preferenceFile() const { return m_folder / "GlobalPreferences.plist"; }

    void usePreferenceFixture(const char* name) {
        // Without overwrite_existing the copy would throw when a test switches to a second
        // fixture. A missing fixture throws as well, which fails the test.
        std::filesystem::copy_file(std::filesystem::path(LUMIVANE_HUB_FIXTURES) / name, preferenceFile(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<app::shell::PreferenceManager> m_preferences;
    std::unique_ptr<UIManager> m_hub;
    std::shared_ptr<FakeEngineFacade> m_engine;
    RecordingMainWindowController* m_window = nullptr;
};
