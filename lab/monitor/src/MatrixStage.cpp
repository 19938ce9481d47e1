/*
 * Applies a 3x3 colour matrix in linear light to an encoded signal. Each apply builds a
 * ChannelLight, linearises the three channels with it, mixes them and searches for the signals
 * that show the mixed light. When gamma blocks follow the stage, their effect is part of both
 * conversions, so the matrix acts on the light that finally leaves the panel model's tone
 * response.
 */
#include "lab/monitor/MatrixStage.h"

#include <algorithm>
#include <utility>

#include "lab/description/PanelColorimetry.h"

namespace lab {

namespace {

// Halving steps that find a signal to well below a millionth of a code.
constexpr int kSearchSteps = 60;

double rgbChannel(const Rgb& rgb, std::size_t channel) {
    return channel == 0 ? rgb.red : channel == 1 ? rgb.green : rgb.blue;
}

class MatrixStage : public IProcessingStage {
public:
    MatrixStage(const std::array<double, 9>& coefficients, const std::array<ToneResponse, 3>& toneResponse,
                FollowingGammaBlocks followingGammaBlocks)
        : m_coefficients(coefficients),
          m_toneResponse(toneResponse),
          m_followingGammaBlocks(std::move(followingGammaBlocks)) {}

    Rgb apply(Rgb signal) const override {
        // Built anew for each call, so a change in the following gamma blocks takes effect with
        // the next signal.
        const ChannelLight light(*this);
        std::array<double, 3> linear{};
        for (std::size_t c = 0; c < 3; ++c) linear[c] = light.linear(c, signal);
        std::array<double, 3> encoded{};
        for (std::size_t row = 0; row < 3; ++row) {
            double mixed = 0.0;
            // The coefficients are stored row by row: row is the output channel, column the input
            // channel.
            for (std::size_t column = 0; column < 3; ++column) mixed += m_coefficients[3 * row + column] * linear[column];
            // Mixed light outside 0 to 1 cannot be shown and would have no signal to find.
            encoded[row] = light.signalFor(row, std::clamp(mixed, 0.0, 1.0));
        }
        return {encoded[0], encoded[1], encoded[2]};
    }

private:
    // The linear light of each channel relative to its full signal, as the
    // gamma blocks that follow stand at the moment.
    class ChannelLight {
    public:
        explicit ChannelLight(const MatrixStage& stage) : m_stage(stage) {
            // Full white through the following blocks sets the reference for each channel. An
            // unset callback or an empty answer means that the tone response alone applies, and
            // m_top is then not used.
            const std::optional<Rgb> white = following({1.0, 1.0, 1.0});
            m_bHasFollowingBlocks = white.has_value();
            if (!white) return;
            for (std::size_t c = 0; c < 3; ++c) m_top[c] = tone(c, rgbChannel(*white, c));
        }

        double linear(std::size_t channel, const Rgb& signal) const {
            if (!m_bHasFollowingBlocks) return tone(channel, rgbChannel(signal, channel));
            if (m_top[channel] <= 0.0) return 0.0;  // the channel shows nothing at all
            // Dividing by the light at full white makes the full signal 1 even if the gamma blocks
            // lower the channel's top. The dereference relies on the callback answering here as it
            // did for white.
            return tone(channel, rgbChannel(*following(signal), channel)) / m_top[channel];
        }

        // The signal whose linear light is `share`; a response that only rises
        // (as the gamma blocks' tables do) is searched by halving.
        double signalFor(std::size_t channel, double share) const {
            if (!m_bHasFollowingBlocks) return inverseToneResponse(m_stage.m_toneResponse[channel], share);
            double low = 0.0, high = 1.0;
            // For a share reached at signal 0.3, the first middle 0.5 is too bright and becomes
            // high, then 0.25 is too dark and becomes low. Each step calls the callback again, so
            // one apply can make 184 calls: one for white, three to linearise and 180 to search.
            for (int step = 0; step < kSearchSteps; ++step) {
                const double middle = (low + high) / 2.0;
                // The trial signal is grey because the callback takes a whole Rgb; only this
                // channel of its answer is compared.
                if (linear(channel, {middle, middle, middle}) < share) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            return (low + high) / 2.0;
        }

    private:
        std::optional<Rgb> following(const Rgb& signal) const {
            return m_stage.m_followingGammaBlocks ? m_stage.m_followingGammaBlocks(signal) : std::nullopt;
        }
        double tone(std::size_t channel, double signal) const {
            return toneResponse(m_stage.m_toneResponse[channel], signal);
        }

        // A plain reference is enough because the object lives only within apply of the same
        // stage.
        const MatrixStage& m_stage;
        bool m_bHasFollowingBlocks = false;
        std::array<double, 3> m_top{};
    };

    std::array<double, 9> m_coefficients;
    std::array<ToneResponse, 3> m_toneResponse;
    FollowingGammaBlocks m_followingGammaBlocks;
};

}  // namespace

std::shared_ptr<const IProcessingStage> makeMatrixStage(const std::array<double, 9>& coefficients,
                                                        const std::array<ToneResponse, 3>& toneResponse,
                                                        FollowingGammaBlocks followingGammaBlocks) {
    return std::make_shared<MatrixStage>(coefficients, toneResponse, std::move(followingGammaBlocks));
}

}  // namespace lab
