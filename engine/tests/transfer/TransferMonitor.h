/*
 * Plays the monitor's side of a table transfer so that tests can check what the engine sent.
 * install fills the wrapper's callbacks with captureless lambdas, which find their monitor through
 * the context pointer and pass register writes and data blocks to the decoder. The decoder sees a
 * register access first, and the plain register map serves what it declines. The fixture's connect
 * sets up monitor, wrapper and detection in that order, a test then calls the engine, and it reads
 * the outcome through decoded() and monitor().
 */
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "lab/transfers/TransferDecoder.h"
#include "monitor/MonitorInterface.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

// One channel's 256-entry table.
using Table = std::array<std::uint16_t, 256>;

// A monitor behind the engine's callback table whose transfer registers and
// data blocks go to the lab's frame decoder.
struct TransferMonitor {
    // Null until install creates it, so the callbacks and decoded() need install to have run.
    std::unique_ptr<lab::transfers::TransferDecoder> decoder;
    // Holds only values the decoder did not take; an opcode never set reads as 0.
    std::map<std::int32_t, std::uint16_t> registers;
    std::optional<std::uint16_t> forcedStatus;  // every transfer status read answers this
    bool corruptNextBlock = false;              // flips one bit of the next data block in transit
    // How many of the next gamma blocks are refused; 3D LUT and HDR blocks do not look at it.
    int failingBlocks = 0;
    // Every opcode write in order, including those the decoder consumes.
    std::vector<std::pair<std::int32_t, std::uint16_t>> writes;
    int statusReads = 0;
    std::vector<int> statuses;
    std::vector<std::chrono::nanoseconds> waits;
    DIRIEngWrapper wrapper;

    static TransferMonitor& of(void* context) { return *static_cast<TransferMonitor*>(context); }

    // length counts elements of Value, not bytes. Working on a copy keeps the flipped bit out of
    // the engine's own buffer.
    template <class Value>
    std::vector<Value> receive(void* block, int length) {
        auto* values = static_cast<const Value*>(block);
        std::vector<Value> copy(values, values + length);
        // Flips the lowest bit of the middle element, so of 256 entries number 128 changes. The
        // flag clears itself after one block, while an empty block leaves it armed for the next.
        if (corruptNextBlock && !copy.empty()) {
            copy[copy.size() / 2] ^= 1;
            corruptNextBlock = false;
        }
        return copy;
    }

    int gammaBlock(lab::transfers::GammaBlockRoute route, void* block, int length, unsigned short width) {
        // A refused block never reaches the decoder and does not use up corruptNextBlock.
        if (failingBlocks > 0) {
            --failingBlocks;
            return 8;
        }
        // Width 1 means bytes; any other width is read as 16-bit entries.
        if (width == 1) {
            decoder->receiveGammaBlock(route, std::span<const std::uint8_t>(receive<std::uint8_t>(block, length)));
        } else {
            decoder->receiveGammaBlock(route, std::span<const std::uint16_t>(receive<std::uint16_t>(block, length)));
        }
        return 0;
    }

    void install(std::int32_t scalerType) {
        decoder = std::make_unique<lab::transfers::TransferDecoder>(scalerType);
        registers[0xC8] = static_cast<std::uint16_t>(scalerType);
        wrapper.pfnSetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short value) {
            auto& self = of(c);
            self.writes.emplace_back(opcode, value);
            // A write the decoder accepts must not land in the map as well, or the map would hold
            // transfer traffic as monitor settings.
            if (!self.decoder->writeRegister(opcode, value)) self.registers[opcode] = value;
            return 0;
        };
        wrapper.pfnGetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short& current, unsigned short& maximum) {
            auto& self = of(c);
            maximum = 0xFFFF;
            const auto status = self.decoder->readRegister(opcode);
            // A forced status replaces only answers the decoder gives, and the decoder is still
            // asked first; ordinary registers keep their own values.
            if (status) {
                ++self.statusReads;
                current = self.forcedStatus.value_or(*status);
            } else {
                current = self.registers[opcode];
            }
            return 0;
        };
        wrapper.pfnWriteLUTData = [](void* c, void* block, int length, unsigned short width) {
            return of(c).gammaBlock(lab::transfers::GammaBlockRoute::Normal, block, length, width);
        };
        wrapper.pfnWriteLUTDataRealTek = [](void* c, void* block, int length, unsigned short width) {
            return of(c).gammaBlock(lab::transfers::GammaBlockRoute::RealtekQuarnet, block, length, width);
        };
        wrapper.pfnWrite3DLUTData = [](void* c, void* block, int length, unsigned short) {
            auto& self = of(c);
            self.decoder->receive3DLutBlock(std::span<const std::uint16_t>(self.receive<std::uint16_t>(block, length)));
            return 0;
        };
        wrapper.pfnSendDataForHDRPQ = [](void* c, void* block, int length, int) {
            auto& self = of(c);
            self.decoder->receiveHdrBlock(lab::transfers::HdrRoute::Pq,
                                          std::span<const std::uint8_t>(self.receive<std::uint8_t>(block, length)));
            return 0;
        };
        wrapper.pfnSendDataForHDRHLG = [](void* c, void* block, int length, int) {
            auto& self = of(c);
            self.decoder->receiveHdrBlock(lab::transfers::HdrRoute::Hlg,
                                          std::span<const std::uint8_t>(self.receive<std::uint8_t>(block, length)));
            return 0;
        };
        wrapper.pfnOnError = [](void* c, T_ERROR_MCC code) {
            of(c).statuses.push_back(code);
            return 0;
        };
    }
};

// Fixture: a transfer monitor of one scaler type on a clock that does not wait.
class TransferTest : public ::testing::Test {
protected:
    void TearDown() override { disconnect(); }
    void disconnect() {
        // The observer dereferences m_monitor, so it goes before the monitor does, and the wrapper
        // is released while the monitor it lives in still exists.
        platform::Clock::setWaitObserver({});
        if (m_monitor) m_monitor->wrapper.ReleaseEngWrapper();
        m_monitor.reset();
    }
    // A fresh monitor of this scaler type, detected by the engine; waits recorded from here on.
    void connect(std::int32_t scalerType) {
        // Lets a test connect several scalers in a loop without leftovers from the one before.
        disconnect();
        platform::log::setEchoToStandardError(false);
        m_monitor = std::make_unique<TransferMonitor>();
        m_monitor->install(scalerType);
        ASSERT_EQ(m_monitor->wrapper.InitializeEngWrapper(m_monitor.get()), 0);
        tintor::m_stMonitorInterface = tintor::S_MONITOR_INTERFACE{};
        ASSERT_EQ(tintor::Kest_VEDU_GetMonitorScalerModel(), scalerType);
        // Set last, so that waits during initialisation and detection stay out of the record.
        platform::Clock::setWaitObserver([this](std::chrono::nanoseconds wait) { m_monitor->waits.push_back(wait); });
    }
    TransferMonitor& monitor() { return *m_monitor; }
    std::chrono::milliseconds totalWait() const {
        std::chrono::nanoseconds total{0};
        // Adds up in nanoseconds and cuts to milliseconds once: three waits of 0.5 ms give 1, not
        // 0.
        for (const auto wait : m_monitor->waits) total += wait;
        return std::chrono::duration_cast<std::chrono::milliseconds>(total);
    }
    const lab::transfers::TransferDecoder& decoded() const { return *m_monitor->decoder; }

    platform::ScopedTimeScale noWaiting{0.0};
    std::unique_ptr<TransferMonitor> m_monitor;
};
