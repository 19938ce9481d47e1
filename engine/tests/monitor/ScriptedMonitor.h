/*
 * Stands in for a monitor and its measuring instrument so that engine code can be tested without
 * hardware or real waiting. ScriptedMonitor fills the engine's callback table with functions that
 * take their answers from public fields and log what they were asked. The table's context pointer
 * leads each callback back to the same object. MonitorTest connects the two: it installs the
 * callbacks, registers the object with the engine, diverts clock waits into the log and undoes
 * both connections afterwards. Tests set the fields before calling the engine and inspect the logs
 * after it.
 */
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/RunGlobals.h"
#include "monitor/MonitorInterface.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

// A monitor and instrument scripted by the test behind the engine's callback
// table; it records every command and every wait of the clock.
struct ScriptedMonitor {
    // Accepted writes land here and reads are answered from here. A register that was never set
    // reads as 0.
    std::map<std::int32_t, std::uint16_t> registers;
    int failingWrites = 0;  // the next n register writes fail
    int failingReads = 0;   // the next n register reads fail
    // Shared by the 8-bit and 10-bit pattern slots, and counted down by one for each refused
    // pattern.
    int failingPatterns = 0;
    // Holds accepted writes only, while reads below also counts failed tries; use steps to see
    // failed writes.
    std::vector<std::pair<std::int32_t, std::uint16_t>> writes;
    std::vector<std::int32_t> reads;

    std::deque<std::array<double, 3>> readings;  // handed out in order; the last one repeats
    // When set, a measurement reads the XYZ this gives for the registers as they
    // are now, instead of the queued readings.
    std::function<std::array<double, 3>(const std::map<std::int32_t, std::uint16_t>&)> panel;
    // Returned with every measurement. XYZ is filled in even when this is an error, so a test can
    // pair a reading with a failure.
    int measureResult = 0;
    // Holds accepted patterns only, unlike the block logs further down, which keep the bytes of
    // failed calls too.
    std::vector<std::vector<std::uint8_t>> patternBlocks;
    std::vector<std::array<int, 3>> hostPatches;
    // Runs parallel to hostPatches: entry i is the flag of patch i.
    std::vector<bool> hostPatchTestProfile;
    std::vector<std::array<int, 3>> validationPatches;
    std::vector<float> measuringTimes;
    std::vector<int> statuses;

    // Arguments are start, count, reply buffer and length, the last by reference so that a script
    // can change it. If unset, the request fails with 8.
    std::function<int(std::uint16_t, std::uint16_t, unsigned char*, int&)> referenceReply;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> referenceRequests;

    // The durations as requested, not the time that really passed.
    std::vector<std::chrono::nanoseconds> waits;

    // Writes of these values always fail.
    std::set<std::pair<std::int32_t, std::uint16_t>> refusedWrites;
    // Reads of these registers answer these values in order; the last one repeats.
    std::map<std::int32_t, std::deque<std::uint16_t>> readSequences;
    // Every command in order: "E4=2" a write, "E4=2 failed" a failed try, "E4?" a
    // read, a block callback by its slot name. Tests may add the waits.
    std::vector<std::string> steps;

    // Block callbacks, counted from 0 across all of them; the calls whose
    // numbers are listed fail.
    std::set<int> failingBlockCalls;
    int blockCalls = 0;
    // The block logs keep a copy of the bytes, so they stay valid after the engine's buffer is
    // gone.
    std::vector<std::vector<std::uint8_t>> calibrationTargetBlocks;
    std::vector<std::vector<std::uint8_t>> validationTargetBlocks;
    std::vector<std::vector<std::uint8_t>> peakBrightnessBlocks;
    std::vector<std::vector<std::uint8_t>> lutRegisterBlocks;
    // Peak-brightness and 1D LUT writes share this list, in call order.
    std::vector<int> blockWidths;                       // width argument of every block write
    // Successful peak-brightness writes update this map, so a later read answers what was written.
    // A mode that was never set reads as 0.
    std::map<int, std::uint16_t> peakByPictureMode;     // what the peak-brightness read answers
    std::vector<int> peakRequests;
    // start, count, picture mode, kind, channel (0 for the 3D LUT), bytes
    std::vector<std::array<int, 6>> lut1DRequests;
    // When set, a 1D LUT read answers entry `index` of channel 1..3 with this;
    // otherwise entry i reads as i.
    std::function<std::uint16_t(int channel, int index)> lut1DEntry;
    std::vector<std::array<int, 6>> lut3DRequests;
    std::vector<std::array<int, 2>> matrixRequests;       // picture mode, bytes
    std::vector<std::array<int, 4>> toneMappingRequests;  // picture mode, kind, clip point, bytes
    std::vector<std::array<unsigned long, 4>> pixelRequests;  // x, y, count, size
    // All six values are copied on a successful pixel read, whatever count was asked for.
    std::array<std::uint16_t, 6> pixel{};
    std::vector<std::uint8_t> serialNumber;
    std::vector<int> modelIdLengths;
    std::vector<MonitorParameters> monitorParameters;
    // HDR data blocks in order, from the PQ and the HLG slot; after a block the
    // gamma-LUT register (0xE6) reads hdrStatusAfterBlock (2: applied).
    std::vector<std::vector<std::uint8_t>> hdrBlocks;
    // Runs parallel to hdrBlocks, failed calls included.
    std::vector<bool> hdrBlockIsHlg;
    std::uint16_t hdrStatusAfterBlock = 2;

    // The form takes the opcode first and the value second. A form with one conversion, such as
    // the one for reads, ignores the value, which printf permits. Opcode 0xE4 with value 2 gives
    // "E4=2". The longest result, eight hex digits, ten decimal digits and " failed", needs 27
    // bytes with its terminator and fits the buffer.
    static std::string registerStep(std::int32_t opcode, const char* form, unsigned value = 0) {
        char text[32];
        std::snprintf(text, sizeof(text), form, static_cast<unsigned>(opcode), value);
        return text;
    }

    // Records a block callback; true when this call is to fail.
    bool blockCallFails(const char* slot) {
        // Logged before the outcome is known, so a failing block call leaves the same step as a
        // successful one.
        steps.emplace_back(slot);
        // The number advances on failures too. With 1 in the set, the first block call succeeds,
        // the second fails and a retry is call 2. Patterns and register commands do not count.
        return failingBlockCalls.count(blockCalls++) > 0;
    }

    DIRIEngWrapper wrapper;

    // Only fills the table; InitializeEngWrapper must follow with this object's address as
    // context. The lambdas capture nothing and reach their state through c, so the object must
    // stay at that address while the engine uses the table.
    void install() {
        wrapper.pfnSetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short value) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // A failed write changes neither the register nor the writes log. A refused value
            // fails even with the counter at 0, and it uses up one planned failure while the
            // counter is above 0.
            if (self.failingWrites > 0 || self.refusedWrites.count({opcode, value}) > 0) {
                if (self.failingWrites > 0) --self.failingWrites;
                self.steps.push_back(registerStep(opcode, "%02X=%u failed", value));
                return 1;
            }
            self.steps.push_back(registerStep(opcode, "%02X=%u", value));
            self.writes.emplace_back(opcode, value);
            self.registers[opcode] = value;
            return 0;
        };
        wrapper.pfnGetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short& current, unsigned short& maximum) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // Logged before the failure check, so the size of reads equals the number of tries.
            self.reads.push_back(opcode);
            self.steps.push_back(registerStep(opcode, "%02X?"));
            if (self.failingReads > 0) {
                --self.failingReads;
                current = 0x5555;  // garbage that a failed read must not pass on
                return 1;
            }
            current = self.registers[opcode];
            // A sequence takes precedence over the register, even after a write to it; an empty
            // one falls back to the register. The last value is never removed: {1, 2} answers 1,
            // 2, 2 and so on, which suits code that polls a status.
            if (auto sequence = self.readSequences.find(opcode); sequence != self.readSequences.end()) {
                if (!sequence->second.empty()) current = sequence->second.front();
                if (sequence->second.size() > 1) sequence->second.pop_front();
            }
            maximum = 0xFFFF;
            return 0;
        };
        wrapper.pfnMeasureDisplayPatch = [](void* c, CalibratorOutputInformation* record) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // The panel function goes first and leaves the queue untouched. Since it sees the
            // current registers, a gain or brightness write changes the next reading, as a control
            // loop needs.
            if (self.panel) {
                const auto xyz = self.panel(self.registers);
                record->X = xyz[0];
                record->Y = xyz[1];
                record->Z = xyz[2];
                return self.measureResult;
            }
            // With an empty queue the record keeps whatever the caller put in it. Otherwise the
            // last reading stays queued for further measurements.
            if (!self.readings.empty()) {
                record->X = self.readings.front()[0];
                record->Y = self.readings.front()[1];
                record->Z = self.readings.front()[2];
                if (self.readings.size() > 1) self.readings.pop_front();
            }
            return self.measureResult;
        };
        // One function serves both bit depths, so a test tells the formats apart by the length and
        // content of the block.
        const auto pattern = [](void* c, void* block, int length, int) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            if (self.failingPatterns > 0) {
                --self.failingPatterns;
                self.steps.emplace_back("Pattern failed");
                return 6;
            }
            self.steps.emplace_back("Pattern");
            const auto* bytes = static_cast<const std::uint8_t*>(block);
            self.patternBlocks.emplace_back(bytes, bytes + length);
            return 0;
        };
        wrapper.pfnDisplayPatchFor8BitRGB = pattern;
        wrapper.pfnDisplayPatchFor10BitRGB = pattern;
        // Host drawing always succeeds and leaves no entry in steps.
        wrapper.pfnDisplayPatch = [](void* c, int r, int g, int b, bool testProfile) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.hostPatches.push_back({r, g, b});
            self.hostPatchTestProfile.push_back(testProfile);
            return 0;
        };
        wrapper.pfnDisplayValidationPatch = [](void* c, int r, int g, int b) {
            static_cast<ScriptedMonitor*>(c)->validationPatches.push_back({r, g, b});
            return 0;
        };
        wrapper.pfnCalibrationMeasurementTime = [](void* c, float seconds) {
            static_cast<ScriptedMonitor*>(c)->measuringTimes.push_back(seconds);
            return 0;
        };
        // Keeps the codes as plain integers so that tests can compare them with numbers.
        wrapper.pfnOnError = [](void* c, T_ERROR_MCC code) {
            static_cast<ScriptedMonitor*>(c)->statuses.push_back(code);
            return 0;
        };
        wrapper.pfnGetXYZ = [](void* c, unsigned short start, unsigned short count, unsigned char* reply, int& length) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.referenceRequests.emplace_back(start, count);
            return self.referenceReply ? self.referenceReply(start, count, reply, length) : 8;
        };
        installBlockRecorders();
    }

    // Takes the next block-call number and copies the bytes before returning, so a failed call
    // keeps its block as well. The length must be in bytes, since the block is read as single
    // bytes.
    static int record(ScriptedMonitor& self, const char* slot, std::vector<std::vector<std::uint8_t>>& into,
                      void* block, int length) {
        const bool fails = self.blockCallFails(slot);
        const auto* bytes = static_cast<const std::uint8_t*>(block);
        into.emplace_back(bytes, bytes + length);
        return fails ? 6 : 0;
    }

    void installBlockRecorders() {
        wrapper.pfnSetPictureModeForCalibration = [](void* c, void* block, int length) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            return record(self, "SetPictureModeForCalibration", self.calibrationTargetBlocks, block, length);
        };
        wrapper.pfnSetPictureModeForValidation = [](void* c, void* block, int length) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            return record(self, "SetPictureModeForValidation", self.validationTargetBlocks, block, length);
        };
        wrapper.pfnSetPeakBrightnessForTargetPictureMode = [](void* c, void* block, int length, int width) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.blockWidths.push_back(width);
            const int result = record(self, "SetPeakBrightness", self.peakBrightnessBlocks, block, length);
            const auto& bytes = self.peakBrightnessBlocks.back();
            // The block begins with the picture mode and the peak, high byte first: 0, 5, 0x01,
            // 0x2C stores 300 for mode 5. A failed call or a block under four bytes leaves the
            // stored peaks alone.
            if (result == 0 && bytes.size() >= 4) {
                self.peakByPictureMode[bytes[0] << 8 | bytes[1]] = static_cast<std::uint16_t>(bytes[2] << 8 | bytes[3]);
            }
            return result;
        };
        wrapper.pfnGetPeakBrightnessForTargetPictureMode = [](void* c, int mode, unsigned short* peak,
                                                              unsigned short* second) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // The request is logged even if the call then fails, in which case the outputs stay as
            // the caller left them.
            self.peakRequests.push_back(mode);
            if (self.blockCallFails("GetPeakBrightness")) return 8;
            *peak = self.peakByPictureMode[mode];
            *second = 0;
            return 0;
        };
        wrapper.pfnSet1DLUTRegister = [](void* c, void* block, int length, int width) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.blockWidths.push_back(width);
            return record(self, "Set1DLUTRegister", self.lutRegisterBlocks, block, length);
        };
        wrapper.pfnGet1DLUTData = [](void* c, unsigned short start, unsigned short count, unsigned short mode,
                                     unsigned char kind, unsigned char channel, unsigned short* buffer,
                                     unsigned short& bytes) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // Records the byte count as the caller passed it; the callback does not change it.
            self.lut1DRequests.push_back({start, count, mode, kind, channel, bytes});
            if (self.blockCallFails("Get1DLUTData")) return 8;
            for (int i = 0; i < count; ++i) {
                // The index counts from the start of the table, not of the block, so a curve read
                // in pieces joins up: start 256 with i = 3 asks for entry 259.
                buffer[i] = self.lut1DEntry ? self.lut1DEntry(channel, start + i)
                                            : static_cast<unsigned short>(start + i);
            }
            return 0;
        };
        wrapper.pfnGet3DLUTData = [](void* c, unsigned short start, unsigned short count, unsigned short mode,
                                     unsigned short kind, unsigned short* buffer, unsigned short& bytes) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // The fifth field is a fixed 0 because a 3D LUT has no channel; it keeps the layout of
            // the 1D requests.
            self.lut3DRequests.push_back({start, count, mode, kind, 0, bytes});
            if (self.blockCallFails("Get3DLUTData")) return 8;
            // One entry is three words, so the buffer must hold 3 x count of them. Words are
            // numbered across the whole table: start 10 and count 2 give 30 to 35, and numbers
            // past 65535 wrap in the cast.
            for (int i = 0; i < 3 * count; ++i) buffer[i] = static_cast<unsigned short>(3 * start + i);
            return 0;
        };
        wrapper.pfnGetMatrix = [](void* c, unsigned short mode, unsigned short* buffer, unsigned short& bytes) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.matrixRequests.push_back({mode, bytes});
            if (self.blockCallFails("GetMatrix")) return 8;
            // The size is in bytes, two per word: 18 bytes yield nine words, 100 to 108. Starting
            // at 100 keeps them apart from a zeroed buffer.
            for (int i = 0; i < bytes / 2; ++i) buffer[i] = static_cast<unsigned short>(100 + i);
            return 0;
        };
        wrapper.pfnGetToneMapping = [](void* c, unsigned short mode, unsigned short kind, unsigned short clip,
                                       unsigned short* buffer, unsigned short& bytes) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.toneMappingRequests.push_back({mode, kind, clip, bytes});
            if (self.blockCallFails("GetToneMapping")) return 8;
            // Each word equals its own position, so a shifted or shortened copy is easy to spot.
            for (int i = 0; i < bytes / 2; ++i) buffer[i] = static_cast<unsigned short>(i);
            return 0;
        };
        wrapper.pfnGetMonitorSerialNumber = [](void* c, void* buffer, unsigned short& length) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            if (self.blockCallFails("GetMonitorSerialNumber")) return 8;
            // The length is the buffer's capacity on entry and the copied size on return. A
            // capacity of 16 and a serial number of 10 bytes copy 10 and return 10; a longer
            // serial number is cut to the capacity.
            const auto size = std::min<std::size_t>(length, self.serialNumber.size());
            std::copy_n(self.serialNumber.begin(), size, static_cast<std::uint8_t*>(buffer));
            length = static_cast<unsigned short>(size);
            return 0;
        };
        wrapper.pfnGetRGBValueOfTargetPixel = [](void* c, unsigned short x, unsigned short y, unsigned short count,
                                                 unsigned short* buffer, unsigned long size) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.pixelRequests.push_back({x, y, count, size});
            if (self.blockCallFails("GetRGBValueOfTargetPixel")) return 8;
            // The buffer needs room for six words even if the request names a smaller count.
            std::copy(self.pixel.begin(), self.pixel.end(), buffer);
            return 0;
        };
        wrapper.pfnGetModelID = [](void* c, unsigned char* buffer, int length) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.modelIdLengths.push_back(length);
            if (self.blockCallFails("GetModelID")) return 9;
            // Only the first byte is written; the rest of the buffer, terminator included, is left
            // as the caller prepared it.
            buffer[0] = 'M';
            return 0;
        };
        wrapper.pfnInitializeMonitorParams = [](void* c, MonitorParameters parameters) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            // Stored before the call number is checked, so parameters of a failed call are visible
            // to the test.
            self.monitorParameters.push_back(parameters);
            return self.blockCallFails("InitializeMonitorParams") ? 9 : 0;
        };
        installHdrRecorders();
    }

    // Shared by the PQ and HLG slots. The block and its flag are stored for failed calls too,
    // which keeps the two lists the same length.
    static int recordHdrBlock(ScriptedMonitor& self, bool hlg, void* block, int length) {
        const int result = record(self, hlg ? "SendDataForHDRHLG" : "SendDataForHDRPQ", self.hdrBlocks, block, length);
        self.hdrBlockIsHlg.push_back(hlg);
        // Plays the monitor's part in the handshake: a delivered block makes the status register
        // change. A failed one leaves the old status, and a test can choose a value other than 2
        // to act out a block that was not applied. A read sequence for 0xE6 would hide this value.
        if (result == 0) self.registers[0xE6] = self.hdrStatusAfterBlock;
        return result;
    }

    void installHdrRecorders() {
        wrapper.pfnSendDataForHDRPQ = [](void* c, void* block, int length, int) {
            return recordHdrBlock(*static_cast<ScriptedMonitor*>(c), false, block, length);
        };
        wrapper.pfnSendDataForHDRHLG = [](void* c, void* block, int length, int) {
            return recordHdrBlock(*static_cast<ScriptedMonitor*>(c), true, block, length);
        };
    }
};

// Fixture: a scripted monitor on a clock that does not wait, with the engine's
// monitor state reset.
class MonitorTest : public ::testing::Test {
protected:
    // The engine's state is global, so every test rebuilds it. The callbacks must be in the table
    // before InitializeEngWrapper is called, and a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        platform::log::setEchoToStandardError(false);
        // The observer holds a pointer to this fixture while the clock is global, so TearDown has
        // to remove it before the fixture is destroyed.
        platform::Clock::setWaitObserver([this](std::chrono::nanoseconds wait) { monitor.waits.push_back(wait); });
        monitor.install();
        ASSERT_EQ(monitor.wrapper.InitializeEngWrapper(&monitor), 0);
        // Forgets the scaler detected by an earlier test, which would otherwise decide the pauses
        // in this one.
        tintor::m_stMonitorInterface = tintor::S_MONITOR_INTERFACE{};
    }
    void TearDown() override {
        platform::Clock::setWaitObserver({});
        monitor.wrapper.ReleaseEngWrapper();
    }
    // Sets the scaler through the engine's own detection, so the type must be one it recognises;
    // an unknown one is answered with 0 and fails the ASSERT. Waits and reads are then cleared so
    // that a test counts only its own commands. The steps log and the registers are kept.
    void detectScaler(std::int32_t scalerType) {
        monitor.registers[0xC8] = static_cast<std::uint16_t>(scalerType);
        ASSERT_EQ(tintor::Kest_VEDU_GetMonitorScalerModel(), scalerType);
        monitor.waits.clear();
        monitor.reads.clear();
    }
    std::chrono::milliseconds totalWait() const {
        std::chrono::nanoseconds total{0};
        for (const auto wait : monitor.waits) total += wait;
        // The sum is exact in nanoseconds; only this final conversion drops a fraction of a
        // millisecond.
        return std::chrono::duration_cast<std::chrono::milliseconds>(total);
    }

    // A scale of 0 makes waits take no time, while the observer still receives the full durations
    // that the tests add up.
    platform::ScopedTimeScale noWaiting{0.0};
    ScriptedMonitor monitor;
};
