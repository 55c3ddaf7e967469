#include "BypassDelay.h"
#include "HostRateConverter.h"
#include "MultiDrive.h"
#include "OutputStage.h"
#include "ResonantLowpass.h"
#include "SignalChain.h"
#include "params/ParamTables.h"
#include "StudioReverb.h"
#include "rotary/Rotary.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace NALU52param;

// What every stage promises, checked once for all of them through the
// common lifecycle: each adapter below builds its stage at 44100 as the
// chain would, and offers Reset, Process (stereo, in place) and, where the
// stage has parameters, Move(b) for the one a user would automate.
namespace
{
// Tube Feedback low enough that the loop's small-signal gain stays below 1:
// above that the stage excites itself from its filter's offset, by design.
struct Drive
{
    CMultiDrive stage{44100.0f};
    Drive()
    {
        stage.SetDrive(100.0f / 127.0f);
        stage.SetFeedback(20.0f / 127.0f);
    }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n)
    {
        for (int j = 0; j < n; ++j)
            left[j] = right[j] = stage.Process(left[j] + right[j]);
    }
    void Move(float b) { stage.SetDrive(b); }
    static constexpr float kStepFactor = 3.0f;
    static constexpr bool kBlockInvariant = true;
};

struct Reverb
{
    CZelReverb::CStudioReverb stage{44100.0f};
    Reverb()
    {
        using R = CZelReverb::CStudioReverb;
        void (R::*const handlers[])(float) = {&R::SetLevel,    &R::SetDecay, &R::SetDamp,      &R::SetDiffusion,
                                              &R::SetPreDelay, &R::setSize,  &R::SetHighShelf, &R::SetLowShelf};
        for (int i = kReverbLevel; i <= kReverbLowShelf; ++i)
            (stage.*handlers[i - kReverbLevel])(static_cast<float>(FxParams[i].defaultValue) / 127.0f);
        stage.SetLevel(1.0f);
    }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n) { stage.Process(left, right, n); }
    void Move(float b) { stage.SetLevel(b); }
    static constexpr float kStepFactor = 3.0f;
    static constexpr bool kBlockInvariant = true;
};

struct Output
{
    COutputStage stage;
    Output() { stage.SetVolume(100.0f / 127.0f); }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n)
    {
        float gain[kChunkFrames];
        for (int done = 0; done < n; done += kChunkFrames)
        {
            const int m = std::min(kChunkFrames, n - done);
            for (int j = 0; j < m; ++j)
                gain[j] = stage.NextGain();
            COutputStage::Limit(left + done, right + done, gain, m);
        }
    }
    void Move(float b) { stage.SetVolume(b); }
    // The one stage that smooths its parameter: no step at all.
    static constexpr float kStepFactor = 1.05f;
    static constexpr bool kBlockInvariant = true;
};

struct Lowpass
{
    CResonantLowpass stage{0.3f, 0.5f, 1.0f};
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n)
    {
        for (int j = 0; j < n; ++j)
            left[j] = right[j] = stage.Process(left[j]);
    }
    void Move(float b) { stage.SetCoefficients(0.05f + 0.5f * b, 0.5f, 1.0f); }
    static constexpr float kStepFactor = 3.0f;
    static constexpr bool kBlockInvariant = true;
};

// Four lanes with four settings; the left channel feeds them all, lanes 0
// and 3 come out.
struct Lowpass4
{
    CResonantLowpass4 stage;
    Lowpass4() { Move(0.5f); }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            const Float4 y = stage.Process(Float4{} + left[j]);
            left[j] = y[0];
            right[j] = y[3];
        }
    }
    void Move(float b)
    {
        for (int lane = 0; lane < 4; ++lane)
            stage.SetCoefficients(lane, 0.05f + 0.1f * static_cast<float>(lane) + 0.4f * b,
                                  0.2f * static_cast<float>(lane), 1.0f);
    }
    static constexpr float kStepFactor = 3.0f;
    static constexpr bool kBlockInvariant = true;
};

// The rotary model through its public face alone: the input functor, the
// Set handlers and Reset.
struct Rotary
{
    CZelRotaryFx::CRotary stage{44100.0f};
    Rotary()
    {
        stage.SetSpeed(CZelRotaryFx::kSpeedFast);
        stage.SetFeedback(0.3f);
        stage.SetNoises(0.0f);
    }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n)
    {
        std::vector<float> in(left, left + n);
        for (int j = 0; j < n; ++j)
            in[static_cast<size_t>(j)] = 0.5f * (left[j] + right[j]);
        stage.Process([&](int j) { return in[static_cast<size_t>(j)]; }, left, right, n);
    }
    void Move(float b) { stage.SetBalance(b); }
    static constexpr float kStepFactor = 3.0f;
    static constexpr bool kBlockInvariant = true;
};

// The whole chain as a new instance has it, at a host rate that needs no
// conversion and at one that does. It has no reset of its own: a renewed
// core with every parameter sent again forgets all it heard.
template <int HostRate>
struct Chain
{
    SignalChain chain;
    Chain() { StartAtDefaults(chain, HostRate); }
    void Reset()
    {
        chain.Renew();
        for (int i = 0; i < kNumParams; ++i)
            chain.SetParameter(i, chain.LastValue(i));
    }
    void Process(float* left, float* right, int n) { chain.ProcessBlock(left, right, n); }
    // Volume, which the output stage smooths: no step at all.
    void Move(float b) { chain.SetParameter(kVolume, static_cast<int>(127.0f * b)); }
    static constexpr float kStepFactor = 1.05f;
    static constexpr bool kBlockInvariant = true;
    // A value that is not finite counts as silence at the chain's input.
    static constexpr bool kRecoversByItself = true;
};

// Down to the working rate and straight back up, piece by piece as the
// chain does it.
template <int HostRate>
struct Converter
{
    HostRateConverter stage;
    Converter() { stage.Prepare(HostRate, SignalChain::ChooseWorkingRate(HostRate)); }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n)
    {
        float workLeft[HostRateConverter::kMaxWorkingFrames];
        float workRight[HostRateConverter::kMaxWorkingFrames];
        for (int done = 0; done < n; done += stage.PieceFrames())
        {
            const int piece = std::min(stage.PieceFrames(), n - done);
            const int m = stage.Down(left + done, right + done, piece, workLeft, workRight);
            stage.Up(workLeft, workRight, m, left + done, right + done, piece);
        }
    }
    static constexpr bool kBlockInvariant = true;
    // Whatever is not finite enters the filters as 0.
    static constexpr bool kRecoversByItself = true;
};

struct Bypass
{
    BypassDelay stage;
    Bypass() { stage.Prepare(137); }
    void Reset() { stage.Reset(); }
    void Process(float* left, float* right, int n) { stage.Process(left, right, n); }
    static constexpr bool kBlockInvariant = true;
};

template <typename T, typename = void>
struct HasMove : std::false_type
{
};
template <typename T>
struct HasMove<T, std::void_t<decltype(std::declval<T&>().Move(0.5f))>> : std::true_type
{
};

template <typename T, typename = void>
struct RecoversByItself : std::false_type
{
};
template <typename T>
struct RecoversByItself<T, std::enable_if_t<T::kRecoversByItself>> : std::true_type
{
};

// Stereo test material: a tone with a little noise (or none) on both
// channels, the right one a little different.
struct Signal
{
    std::vector<float> left, right;
};

Signal Tone(int frames, float level = 0.4f, uint32_t seed = 1, float noiseLevel = 0.1f)
{
    Signal s{std::vector<float>(static_cast<size_t>(frames)), std::vector<float>(static_cast<size_t>(frames))};
    for (int i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        const float tone = level * std::sin(0.0313f * static_cast<float>(i));
        s.left[static_cast<size_t>(i)] = tone + noiseLevel * noise;
        s.right[static_cast<size_t>(i)] = 0.8f * tone - 0.5f * noiseLevel * noise;
    }
    return s;
}

// Runs the signal through in blocks of `block` frames, in place.
template <typename Stage>
void Run(Stage& stage, Signal& s, int block)
{
    const int n = static_cast<int>(s.left.size());
    for (int done = 0; done < n; done += block)
        stage.Process(s.left.data() + done, s.right.data() + done, std::min(block, n - done));
}

float Peak(const Signal& s)
{
    float peak = 0.0f;
    for (size_t i = 0; i < s.left.size(); ++i)
    {
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i]))
            return std::numeric_limits<float>::infinity();
        peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    }
    return peak;
}

// The largest change from one frame to the next, on either channel.
float LargestStep(const Signal& s, size_t from = 1)
{
    float step = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < s.left.size(); ++i)
        step = std::max({step, std::fabs(s.left[i] - s.left[i - 1]), std::fabs(s.right[i] - s.right[i - 1])});
    return step;
}

template <typename Stage>
class StageProperties : public testing::Test
{
};

using Stages = testing::Types<Drive, Reverb, Output, Lowpass, Lowpass4, Rotary, Chain<44100>, Chain<96000>,
                              Chain<32000>, Converter<96000>, Converter<176400>, Converter<32000>, Bypass>;

class StageNames
{
public:
    template <typename T>
    static std::string GetName(int)
    {
        if constexpr (std::is_same_v<T, Drive>)
            return "Drive";
        if constexpr (std::is_same_v<T, Reverb>)
            return "Reverb";
        if constexpr (std::is_same_v<T, Output>)
            return "OutputStage";
        if constexpr (std::is_same_v<T, Lowpass>)
            return "ResonantLowpass";
        if constexpr (std::is_same_v<T, Lowpass4>)
            return "ResonantLowpass4";
        if constexpr (std::is_same_v<T, Rotary>)
            return "Rotary";
        if constexpr (std::is_same_v<T, Chain<44100>>)
            return "Chain44100";
        if constexpr (std::is_same_v<T, Chain<96000>>)
            return "Chain96000";
        if constexpr (std::is_same_v<T, Chain<32000>>)
            return "Chain32000";
        if constexpr (std::is_same_v<T, Converter<96000>>)
            return "Converter96000";
        if constexpr (std::is_same_v<T, Converter<176400>>)
            return "Converter176400";
        if constexpr (std::is_same_v<T, Converter<32000>>)
            return "Converter32000";
        return "BypassDelay";
    }
};
TYPED_TEST_SUITE(StageProperties, Stages, StageNames);
} // namespace

// After a Reset nothing of what was heard comes back: a second of silence
// stays below -120 dB (what the filters' anti-denormal offsets leave).
TYPED_TEST(StageProperties, SilenceStaysSilenceAfterReset)
{
    TypeParam stage;
    Signal loud = Tone(20000, 0.9f);
    Run(stage, loud, 64);
    stage.Reset();
    Signal silence{std::vector<float>(44100, 0.0f), std::vector<float>(44100, 0.0f)};
    Run(stage, silence, 64);
    EXPECT_LE(Peak(silence), 1e-6f);
}

// NaNs and infinities leave no trace: a twin that heard silence in their
// place gives the very same bits from the Reset on (the chain and the
// converter need no Reset: they take such values as silence).
TYPED_TEST(StageProperties, NonFiniteInputDoesNotStick)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float garbage : {nan, inf, -inf})
    {
        SCOPED_TRACE(garbage);
        TypeParam poisoned, twin;
        Signal before = Tone(3000), beforeTwin = Tone(3000);
        Run(poisoned, before, 64);
        Run(twin, beforeTwin, 64);
        Signal bad{std::vector<float>(700, garbage), std::vector<float>(700, -garbage)};
        Signal quiet{std::vector<float>(700, 0.0f), std::vector<float>(700, 0.0f)};
        Run(poisoned, bad, 64);
        Run(twin, quiet, 64);
        if constexpr (RecoversByItself<TypeParam>::value)
        {
            EXPECT_LT(Peak(bad), inf);
            EXPECT_EQ(bad.left, quiet.left);
            EXPECT_EQ(bad.right, quiet.right);
        }
        else
        {
            poisoned.Reset();
            twin.Reset();
        }
        Signal after = Tone(8000, 0.4f, 7), afterTwin = Tone(8000, 0.4f, 7);
        Run(poisoned, after, 64);
        Run(twin, afterTwin, 64);
        EXPECT_LT(Peak(after), inf);
        EXPECT_EQ(after.left, afterTwin.left);
        EXPECT_EQ(after.right, afterTwin.right);
    }
}

// The block length is the host's business: 1, 7, 64 and 1000 frames per
// call give the same bits.
TYPED_TEST(StageProperties, BlockSizeDoesNotChangeTheOutput)
{
    if constexpr (TypeParam::kBlockInvariant)
    {
        TypeParam single;
        Signal reference = Tone(6000);
        Run(single, reference, 1);
        for (int block : {7, 64, 1000})
        {
            SCOPED_TRACE(block);
            TypeParam stage;
            Signal s = Tone(6000);
            Run(stage, s, block);
            ASSERT_EQ(s.left, reference.left);
            ASSERT_EQ(s.right, reference.right);
        }
    }
}

// A parameter swept over its whole range in fast automation steps (eight
// values per 64-frame block, the range in 23 ms) moves the output by a
// bounded jump: no frame-to-frame change larger than kStepFactor times what
// the stage gives on the same tone at either end of the sweep. Only the
// volume is smoothed and promises no step at all; the other handlers change
// their coefficients at once, which may give a small step.
TYPED_TEST(StageProperties, MovingAParameterGivesNoStep)
{
    if constexpr (HasMove<TypeParam>::value)
    {
        constexpr int kSettle = 8192;
        constexpr int kBlock = 64;
        const auto steady = [&](float b) {
            TypeParam stage;
            stage.Move(b);
            Signal s = Tone(kSettle + 17 * kBlock, 0.25f, 1, 0.0f);
            Run(stage, s, kBlock);
            return LargestStep(s, kSettle);
        };
        const float natural = std::max(steady(0.0f), steady(1.0f));

        TypeParam stage;
        stage.Move(0.0f);
        Signal s = Tone(kSettle + 17 * kBlock, 0.25f, 1, 0.0f);
        stage.Process(s.left.data(), s.right.data(), kSettle);
        for (int block = 0; block < 17; ++block)
        {
            stage.Move(static_cast<float>(std::min(8 * block, 127)) / 127.0f);
            const size_t at = static_cast<size_t>(kSettle + block * kBlock);
            stage.Process(s.left.data() + at, s.right.data() + at, kBlock);
        }
        const float moving = LargestStep(s, kSettle);
        EXPECT_LE(moving, TypeParam::kStepFactor * natural) << "steady " << natural;
    }
}
