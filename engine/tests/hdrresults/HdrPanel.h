#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "color/HdrCurveRecords.h"
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "monitor/Measurement.h"
#include "platform/Logger.h"
#include "tone/PqTargetCurves.h"

// A scripted HDR display. It records every patch it is asked to show -- host
// drawn, through the validation slot, or as an internal 8-bit or 10-bit
// pattern with its kind, range and MaxCLL level -- and the instrument reads
// what `light` gives for the last one: per channel a luminance (cd/m²), mixed
// through BT.709 primaries with a D65 white.
class HdrPanelTest : public MonitorTest {
public:
    enum class Slot { Host, Validation, Internal8Bit, Internal10Bit };
    struct Shown {
        Slot slot = Slot::Host;
        int kind = 0;       // 10-bit pattern kind: 1 PQ clipping, 2 PQ HDR signal, 3 HLG; 0 otherwise
        int rangeCode = 0;  // 10-bit pattern range code: 2 8-bit steps, 0 10-bit, 1 16-bit
        int level = 0;      // 10-bit pattern MaxCLL level
        std::array<int, 3> code{};
        bool operator==(const Shown&) const = default;
    };
    // Luminance (cd/m²) of one channel showing `code` in the patch `shown`.
    using Light = std::function<double(const Shown& shown, int code)>;

protected:
    void SetUp() override {
        MonitorTest::SetUp();
        current() = this;
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
        auto* table = tintor::frame::sharedCallbackTable();
        table->pfnDisplayPatch = [](void*, int r, int g, int b, bool) {
            return show({Slot::Host, 0, 0, 0, {r, g, b}});
        };
        table->pfnDisplayValidationPatch = [](void*, int r, int g, int b) {
            return show({Slot::Validation, 0, 0, 0, {r, g, b}});
        };
        table->pfnDisplayPatchFor8BitRGB = [](void*, void* block, int, int) {
            if (current()->refusesPattern()) return 6;
            const auto* bytes = static_cast<const std::uint8_t*>(block);
            return show({Slot::Internal8Bit, 0, 0, 0, {bytes[0], bytes[1], bytes[2]}});
        };
        table->pfnDisplayPatchFor10BitRGB = [](void*, void* block, int, int) {
            if (current()->refusesPattern()) return 6;
            const auto* b = static_cast<const std::uint8_t*>(block);
            const auto word = [b](int at) { return b[at] << 8 | b[at + 1]; };
            return show({Slot::Internal10Bit, b[10], b[7], word(8), {word(0), word(2), word(4)}});
        };
        table->pfnMeasureDisplayPatch = [](void*, CalibratorOutputInformation* reading) {
            return current()->read(reading);
        };
        logLines.clear();
        platform::log::setObserver([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        platform::log::setObserver({});
        current() = nullptr;
        MonitorTest::TearDown();
    }

    // The monitor answers this id (no extended id).
    void setMonitorId(int id) { monitor.registers[0xEF] = static_cast<std::uint16_t>(id << 8); }

    // The 10-bit curve code the HDR check reads for a grey it shows on an
    // 8-bit scale (pattern range 0, or an 8-bit pattern): 32i for grey 8i, 1023 for 255.
    static int curveCodeOf8BitGrey(int grey) { return grey >= 255 ? 1023 : std::min(32 * (grey / 8), 1023); }

    // The curve code whose normalised value is the target of a check reading
    // the curve at `code`: the target colour takes the 8-bit grey
    // floor(code / 1023 · 255 + 0.5), whose tone-curve entry k holds code 4k
    // (entry 255 code 1023).
    static int targetCurveCode(int code) {
        const int grey = static_cast<int>(std::floor(code / 1023.0 * 255.0 + 0.5));
        return grey == 255 ? 1023 : 4 * grey;
    }

    // A panel that shows, for every grey a check reads at curve code c, the
    // light `white` · normalised(targetCurveCode(c)); 8-bit greys only.
    static Light following(std::function<double(const Shown&, int curveCode)> normalised, double white) {
        return [normalised, white](const Shown& shown, int code) {
            return white * normalised(shown, targetCurveCode(curveCodeOf8BitGrey(code)));
        };
    }

    // The normalised PQ target curves a calibrated panel shows: for a 10-bit
    // pattern of kind 1 (clipping) or 2 (HDR signal) the curve of its MaxCLL
    // level as the engine's builders give it, for a peak and black and a knee
    // of 50 %; code / 1023 for other patterns.
    class CalibratedPqCurves {
    public:
        CalibratedPqCurves(double peak, double black) : peak_(peak), black_(black) {}
        double operator()(const Shown& s, int code) {
            if (s.slot != Slot::Internal10Bit || (s.kind != 1 && s.kind != 2)) return code / 1023.0;
            auto& curve = curves_[{s.kind, s.level}];
            if (!curve) {
                curve = std::make_unique<tintor::PQCurveTable>();
                if (s.kind == 1) {
                    tintor::calculateTargetPQCurveForClippingMode(*curve, peak_, black_, s.level);
                } else {
                    tintor::calculateTargetPQCurveForHDRSignalMode(*curve, peak_, black_, s.level, 50.0F);
                }
            }
            return (*curve)[code].dNormalized;
        }

    private:
        double peak_;
        double black_;
        std::map<std::pair<int, int>, std::unique_ptr<tintor::PQCurveTable>> curves_;
    };

    // ITU-R BT.2100 / SMPTE ST 2084 constants, for independent expectations.
    static double pqInverse(double normalisedLuminance) {
        const double m1 = 2610.0 / 16384.0, m2 = 2523.0 / 4096.0 * 128.0;
        const double c1 = 3424.0 / 4096.0, c2 = 2413.0 / 4096.0 * 32.0, c3 = 2392.0 / 4096.0 * 32.0;
        const double y = std::pow(std::max(normalisedLuminance, 0.0), m1);
        return std::pow((c1 + c2 * y) / (1.0 + c3 * y), m2);
    }
    static double pq(double signal) {
        const double m1 = 2610.0 / 16384.0, m2 = 2523.0 / 4096.0 * 128.0;
        const double c1 = 3424.0 / 4096.0, c2 = 2413.0 / 4096.0 * 32.0, c3 = 2392.0 / 4096.0 * 32.0;
        const double e = std::pow(signal, 1.0 / m2);
        return std::pow(std::max(e - c1, 0.0) / (c2 - c3 * e), 1.0 / m1);
    }
    // The luminance whose PQ intensity lies `deltaE` ΔE ITP above that of `luminance`
    // (for a neutral grey ΔE ITP = 720 |ΔI| and I is the PQ signal of Y / 10000).
    static double offsetByDeltaEITP(double luminance, double deltaE) {
        return 10000.0 * pq(pqInverse(luminance / 10000.0) + deltaE / 720.0);
    }
    // Scene light of an HLG signal (BT.2100 inverse OETF).
    static double hlgSceneLight(double signal) {
        const double a = 0.17883277, b = 0.28466892, c = 0.55991073;
        return signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
    }

    std::vector<Shown> shown;
    Light light = [](const Shown&, int) { return 0.0; };
    int readingsLeft = -1;  // readings before the instrument fails; -1 never
    int patternsLeft = -1;  // internal patterns shown before the monitor refuses them; -1 never
    std::vector<std::string> logLines;

    bool logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

private:
    static HdrPanelTest*& current() {
        static HdrPanelTest* fixture = nullptr;
        return fixture;
    }
    static int show(const Shown& patch) {
        current()->shown.push_back(patch);
        return 0;
    }
    bool refusesPattern() {
        if (patternsLeft == 0) return true;
        if (patternsLeft > 0) --patternsLeft;
        return false;
    }
    int read(CalibratorOutputInformation* reading) {
        if (readingsLeft == 0) return 1;
        if (readingsLeft > 0) --readingsLeft;
        const Shown patch = shown.empty() ? Shown{} : shown.back();
        // X, Y, Z of full red, green and blue per cd/m² of the channel (BT.709, D65).
        static constexpr double kPrimaries[3][3] = {
            {0.4124 / 0.2126, 1.0, 0.0193 / 0.2126}, {0.3576 / 0.7152, 1.0, 0.1192 / 0.7152},
            {0.1805 / 0.0722, 1.0, 0.9505 / 0.0722}};
        static constexpr double kShare[3] = {0.2126, 0.7152, 0.0722};
        double xyz[3] = {};
        for (int channel = 0; channel < 3; ++channel) {
            const double luminance = kShare[channel] * light(patch, patch.code[channel]);
            for (int k = 0; k < 3; ++k) xyz[k] += kPrimaries[channel][k] * luminance;
        }
        reading->X = xyz[0];
        reading->Y = xyz[1];
        reading->Z = xyz[2];
        return 0;
    }
};
