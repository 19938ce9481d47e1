#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "LabPanelTest.h"
#include "color/ColorDifferences.h"
#include "color/ColorRecords.h"
#include "color/LabConversions.h"
#include "color/RgbXyzConversions.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lut3d/CubeLut.h"

// The strongly distorted lab panel (scaler 6) for the 3D LUT operations, and
// what the lab saw of them: the codes its instrument read and the 3D LUT
// blocks its monitor received.
class Lut3DLabTest : public LabPanelTest {
protected:
    static constexpr std::size_t kLutWords = 17 * 17 * 17 * 3;

    void openDistortedPanel(bool noisy = false) {
        const auto load = lab::loadLabDescription(lab::labDataFolder() / "distorted-panel-6.json");
        ASSERT_TRUE(load) << load.error;
        lab::LabDescription description = *load.description;
        description.timeScale = 0.0;
        if (!noisy) description.instrument.relativeNoise = description.instrument.absoluteNoise = 0.0;
        openLab(description);
        s_application = application.get();
        s_readCodes.clear();
        s_failFrom = 0;
        s_labMeasure = wrapper->pfnMeasureDisplayPatch;
        wrapper->pfnMeasureDisplayPatch = &recordReading;
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }

    void TearDown() override {
        s_application = nullptr;
        LabPanelTest::TearDown();
    }

    // The code on the screen at every reading the lab's instrument took for the engine.
    static const std::vector<tintor::_SMCColorRGB>& readCodes() { return s_readCodes; }
    int readings() const { return application->instrument().measurementCount(); }

    // The lab's reading of a code shown on the screen now, outside the engine.
    tintor::_sMCColorXYZ measureOnLab(int red, int green, int blue) {
        application->monitor().setHostPatch({red, green, blue});
        const auto reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        const lab::Xyz xyz = reading.value_or(lab::Xyz{});
        return {xyz.X, xyz.Y, xyz.Z, 0.0, 0.0};
    }

    // CIE94 of what the lab shows for `shown` from the target colour of `sought`.
    double labDeltaE(const tintor::_SMCClrInform& target, const tintor::_SMCColorRGB& sought,
                     const tintor::_SMCColorRGB& shown) {
        const tintor::_sMCColorXYZ read = measureOnLab(shown.iRed, shown.iGreen, shown.iBlue);
        tintor::_sMCColorXYZ wanted;
        tintor::RGB2XYZ(wanted, sought, target);
        tintor::ColorTriple readLab, wantedLab;
        tintor::XYZ2Lab(readLab, read, target.stWhite);
        tintor::XYZ2Lab(wantedLab, wanted, target.stWhite);
        return tintor::CalculateDeltaE94(readLab, wantedLab);
    }

    // The words of every 3D LUT block the monitor received, oldest first.
    std::vector<std::vector<std::uint16_t>> lutBlocks() const {
        std::vector<std::vector<std::uint16_t>> blocks;
        for (const lab::TransferRecord& transfer : application->monitor().transferLog()) {
            if (transfer.bytes.size() != 2 * kLutWords) continue;
            std::vector<std::uint16_t> words(kLutWords);
            std::memcpy(words.data(), transfer.bytes.data(), transfer.bytes.size());
            blocks.push_back(std::move(words));
        }
        return blocks;
    }

    // Makes every reading from the next one on fail (or succeed again).
    void failReadings(bool failing) { application->instrument().setFailing(failing); }
    // Makes the engine's readings fail from its n-th (counted from 1 since the lab opened) on.
    static void failFromReading(int n) { s_failFrom = n; }

private:
    static int recordReading(void* context, CalibratorOutputInformation* reading) {
        if (s_application != nullptr) {
            const lab::HostPatch patch = s_application->monitor().hostPatch();
            s_readCodes.push_back({patch.red, patch.green, patch.blue});
            if (s_failFrom > 0 && static_cast<int>(s_readCodes.size()) >= s_failFrom) {
                s_application->instrument().setFailing(true);
            }
        }
        return s_labMeasure(context, reading);
    }

    static inline lab::LabApplication* s_application = nullptr;
    static inline std::vector<tintor::_SMCColorRGB> s_readCodes;
    static inline PFN_MCC_MEASURE s_labMeasure = nullptr;
    static inline int s_failFrom = 0;
};

// As Lut3DLabTest, with the colour database's store emptied before and after.
class Lut3DStoreLabTest : public Lut3DLabTest {
protected:
    void SetUp() override {
        store.ClearAllTables();
        openDistortedPanel();
    }
    void TearDown() override {
        store.ClearAllTables();
        Lut3DLabTest::TearDown();
    }

    tintor::CCubeLUT& store = *tintor::CCubeLUT::getInstance();
};
