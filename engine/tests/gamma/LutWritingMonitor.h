#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "StageTest.h"

// Fixture: the scripted monitor of a 1D gamma stage. Its instrument reads what
// `measure` gives, its LUT block callbacks keep every block, and its gamma-LUT
// status reads 0 (go on) during transfers and, from the first settle wait of
// 5 s or more on, `verificationStatus` (or fails when `failVerificationReads`).
class LutWritingTest : public StageTest<LutWritingTest> {
protected:
    void SetUp() override {
        using namespace std::chrono_literals;
        StageTest::SetUp();
        originalRead = monitor.wrapper.pfnGetOpcodeVal;
        monitor.wrapper.pfnMeasureDisplayPatch = [](void*, CalibratorOutputInformation* record) {
            return current->measure(record);
        };
        monitor.wrapper.pfnGetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short& value,
                                             unsigned short& maximum) {
            if (opcode != 0xE6) return current->originalRead(c, opcode, value, maximum);
            maximum = 0xFFFF;
            value = 0;
            if (!current->isVerifying) return 0;
            ++current->verificationReads;
            if (current->failVerificationReads) return 1;
            value = current->verificationStatus;
            return 0;
        };
        const auto block = [](void*, void* data, int length, unsigned short width) {
            current->lutBlocks.emplace_back();
            if (width == 2) {
                const auto* words = static_cast<const std::uint16_t*>(data);
                current->lutBlocks.back().assign(words, words + length);
            } else {
                const auto* bytes = static_cast<const std::uint8_t*>(data);
                current->lutBlocks.back().assign(bytes, bytes + length);
            }
            return 0;
        };
        monitor.wrapper.pfnWriteLUTData = block;
        monitor.wrapper.pfnWriteLUTDataRealTek = block;
        ASSERT_EQ(monitor.wrapper.InitializeEngWrapper(&monitor), 0);
        platform::Clock::setWaitObserver([this](std::chrono::nanoseconds wait) {
            monitor.waits.push_back(wait);
            if (wait >= 5s) isVerifying = true;
        });
    }

    // One instrument reading of the patch on the screen: 0, or a failure.
    virtual int measure(CalibratorOutputInformation* record) = 0;

    // Before another stage on the same monitor: no blocks, transfers not verifying.
    void startAnotherStage() {
        lutBlocks.clear();
        isVerifying = false;
        verificationReads = 0;
    }

    decltype(DIRIEngWrapper::pfnGetOpcodeVal) originalRead = nullptr;
    bool isVerifying = false;
    bool failVerificationReads = false;
    unsigned short verificationStatus = 2;
    int verificationReads = 0;
    std::vector<std::vector<std::uint16_t>> lutBlocks;
};
