#include "SignalChain.h"

#include "Stage.h"
#include "StageValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace ChainInput;
using CZelRotaryFx::kSpeedFast;
using CZelRotaryFx::kSpeedSlow;
using CZelRotaryFx::kSpeedStop;

// The owner sends every input once the core is started (see Start), so the
// chain needs no defaults of its own.
SignalChain::SignalChain()
{
    std::fill(std::begin(lastValue), std::end(lastValue), kNothingSent);
}

SignalChain::~SignalChain()
{
    Stop();
}

float SignalChain::ChooseWorkingRate(double hostRate)
{
    // The family a rate belongs to needs the simplest ratio: 22050, 88200
    // and 176400 are halves and multiples of 44100; 32000, 64000, 96000 of
    // 48000.
    if (!(hostRate > 0.0) || std::fmod(hostRate, 11025.0) == 0.0)
        return 44100.0f;
    return 48000.0f;
}

bool SignalChain::Prepare(double rate)
{
    const float working = ChooseWorkingRate(rate);
    const bool rebuild = working != workingSampleRate || !drive;
    if (rate != hostRate)
    {
        hostRate = rate;
        if (!rebuild)
            PrepareConversion();
    }
    if (!rebuild)
        return false;

    workingSampleRate = working;
    Renew();
    return true;
}

void SignalChain::Renew()
{
    const BusyHold hold(*this);
    PrepareConversion();
    DeleteDSPCore();
    CreateDSPCore(workingSampleRate);
}

void SignalChain::PrepareConversion()
{
    converter.Prepare(hostRate, workingSampleRate);
    bypassDelay.Prepare(converter.LatencyFrames());
}

void SignalChain::Start()
{
    workingSampleRate = 44100.0f;
    CreateDSPCore(workingSampleRate);
    dspBusy.store(false, std::memory_order_release);
}

void SignalChain::Stop()
{
    dspBusy.store(true, std::memory_order_release);
    DeleteDSPCore();
}

void SignalChain::CreateDSPCore(float rate)
{
    drive = std::make_unique<CMultiDrive>(rate);
    rotary = std::make_unique<CZelRotaryFx::CRotary>(rate);
    output = std::make_unique<COutputStage>();
    reverb = std::make_unique<CZelReverb::CStudioReverb>(rate);
    selectedSpeed = kSpeedSlow;
    running = true;
}

void SignalChain::DeleteDSPCore()
{
    drive.reset();
    rotary.reset();
    output.reset();
    reverb.reset();
}

bool SignalChain::SetParameter(int index, int value)
{
    if (index >= 0 && index < kCount)
        lastValue[index] = value;
    // Values outside the stage range are recorded as sent but dropped
    // rather than fed to formulas made for the range: any caller may send
    // them.
    if (!IsStageValue(value))
        return false;
    if (dspBusy.load(std::memory_order_acquire))
        return false;
    if (index < 0 || index >= kCount)
        return false;

    Dispatch(index, value, StageFraction(value));
    return true;
}

void SignalChain::Dispatch(int index, int value, float b)
{
    const bool on = value > 0;
    auto& rot = *rotary;
    auto& rev = *reverb;
    // Over the enumeration and without a default, so that an input added
    // without its case does not compile.
    switch (static_cast<ChainInput::Index>(index))
    {
    case kBypass:
        bypassed = on;
        if (on)
        {
            rot.ResetForBypass();
            rev.Reset();
        }
        break;
    case kVolume: output->SetVolume(b); break;
    case kRotaryOn: rotaryOn = on; break;
    case kSlowFast:
        selectedSpeed = on ? kSpeedFast : kSpeedSlow;
        if (running)
            rot.SetSpeed(selectedSpeed);
        break;
    case kRunStop:
        running = !on;
        rot.SetSpeed(running ? selectedSpeed : kSpeedStop);
        break;
    case kHornSlow: rot.SetHornSlow(b); break;
    case kHornFast: rot.SetHornFast(b); break;
    case kBassSlow: rot.SetBassSlow(b); break;
    case kBassFast: rot.SetBassFast(b); break;
    case kHornUp: rot.SetHornUp(b); break;
    case kHornDown: rot.SetHornDown(b); break;
    case kBassUp: rot.SetBassUp(b); break;
    case kBassDown: rot.SetBassDown(b); break;
    case kDrive: drive->SetDrive(b); break;
    case kBalance: rot.SetBalance(b); break;
    case kAmbience: rot.SetAmbience(b); break;
    case kCabinet: rot.SetCabinet(b); break;
    case kMicAngle: rot.SetMicAngle(b); break;
    case kMicDistance: rot.SetMicDistance(b); break;
    case kHornEq: rot.SetHornEq(b); break;
    case kMidReflections: rot.SetMidReflections(b); break;
    case kDopplerIntensity: rot.SetDopplerIntensity(b); break;
    case kDryLeak: rot.SetDryLeak(b); break;
    case kBassPort: rot.SetBassPort(b); break;
    case kTubeFeedback:
        rot.SetFeedback(b);
        drive->SetFeedback(b);
        break;
    case kStopPosition: rot.SetStopPosition(b); break;
    case kNoises: rot.SetNoises(b); break;
    case kMemphisStyle: rot.SetMemphisStyle(on, lastValue[kBassSlow], lastValue[kBassFast]); break;
    case kFrontStop: rot.SetFrontStop(on); break;
    case kReverbLevel: rev.SetLevel(b); break;
    case kReverbDecay: rev.SetDecay(b); break;
    case kReverbDamp: rev.SetDamp(b); break;
    case kReverbDiffusion: rev.SetDiffusion(b); break;
    case kReverbPreDelay: rev.SetPreDelay(b); break;
    case kReverbRoomSize: rev.setSize(b); break;
    case kReverbHighShelf: rev.SetHighShelf(b); break;
    case kReverbLowShelf: rev.SetLowShelf(b); break;
    case ChainInput::kCount: break;
    }
}

namespace
{
// An exponent of all ones is an infinity or a NaN; tested on the bits, the
// check of a whole chunk needs no branch per frame and vectorises.
int NonFinite(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0x7f800000u;
}

// The first frame with a value that is not finite, or n.
int FirstNonFinite(const float* a, const float* b, int n)
{
    int any = 0;
    for (int j = 0; j < n; ++j)
        any |= NonFinite(a[j]) | NonFinite(b[j]);
    if (any == 0)
        return n;
    int j = 0;
    while (!(NonFinite(a[j]) | NonFinite(b[j])))
        ++j;
    return j;
}
} // namespace

void SignalChain::ProcessChunk(float* left, float* right, int n)
{
    float a[kChunkFrames];
    float b[kChunkFrames];
    float gain[kChunkFrames];
    // The drive and the volume smoothing run frame by frame inside the
    // rotary's loop, so that their recursions overlap its work.
    auto input = [&](int j) {
        gain[j] = output->NextGain();
        float x = right[j] + left[j];
        // A NaN or infinity from upstream would stay in every recursive
        // filter for good; such a frame counts as silence.
        if (!std::isfinite(x))
            x = 0.0f;
        return (outputLevelGain * drive->Process(x)) * 0.5f;
    };
    if (rotaryOn)
        rotary->Process(input, a, b, n);
    else
        for (int j = 0; j < n; ++j)
            a[j] = b[j] = input(j);
    reverb->Process(a, b, n);
    // Tube Feedback is an unbounded loop: at its highest settings it can run
    // up to infinity. Whatever went non-finite is cleared so that it neither
    // reaches the host nor stays trapped in the model; the rest of the chunk
    // is silent.
    const int bad = FirstNonFinite(a, b, n);
    if (bad < n)
    {
        ResetCore();
        std::fill(a + bad, a + n, 0.0f);
        std::fill(b + bad, b + n, 0.0f);
    }
    COutputStage::Limit(a, b, gain, n);
    if (bypassed)
        return;
    std::copy_n(a, n, left);
    std::copy_n(b, n, right);
}

void SignalChain::ProcessWorkingFrames(float* left, float* right, int n)
{
    for (int done = 0; done < n; done += kChunkFrames)
        ProcessChunk(left + done, right + done, std::min(kChunkFrames, n - done));
}

void SignalChain::ProcessConverted(float* left, float* right, int n)
{
    float workLeft[HostRateConverter::kMaxWorkingFrames];
    float workRight[HostRateConverter::kMaxWorkingFrames];
    const int m = converter.Down(left, right, n, workLeft, workRight);
    ProcessWorkingFrames(workLeft, workRight, m);
    // The delayed input is the block's with BYPASS on; the line moves on
    // either way, so that switching BYPASS never repeats or skips a frame.
    bypassDelay.Process(left, right, n);
    if (bypassed)
    {
        // The chain left its input in place; silence instead keeps a huge
        // input value out of the filters for when BYPASS goes off.
        std::fill_n(workLeft, m, 0.0f);
        std::fill_n(workRight, m, 0.0f);
        converter.Up(workLeft, workRight, m, nullptr, nullptr, n);
        return;
    }
    converter.Up(workLeft, workRight, m, left, right, n);
}

void SignalChain::ProcessBlock(float* left, float* right, int numSamples)
{
    if (dspBusy.load(std::memory_order_relaxed))
    {
        if (bypassed)
            bypassDelay.Process(left, right, numSamples);
        else
            for (int i = 0; i < numSamples; ++i)
                left[i] = right[i] = 0.0f;
        return;
    }

    if (converter.IsIdentity())
        ProcessWorkingFrames(left, right, numSamples);
    else
        for (int done = 0; done < numSamples; done += converter.PieceFrames())
        {
            const int n = std::min(converter.PieceFrames(), numSamples - done);
            ProcessConverted(left + done, right + done, n);
        }

    hornPhaseForDisplay.store(rotary->GetHornPhase(), std::memory_order_relaxed);
    bassPhaseForDisplay.store(rotary->GetBassPhase(), std::memory_order_relaxed);
}

void SignalChain::ResetCore()
{
    drive->Reset();
    rotary->Reset();
    reverb->Reset();
}

static_assert(
    IsStage<CMultiDrive> && IsStage<CZelReverb::CStudioReverb> && IsStage<COutputStage> && IsStage<CZelRotaryFx::CRotary> && IsStage<CResonantLowpass> && IsStage<CResonantLowpass4> && IsStage<HostRateConverter> && IsStage<BypassDelay> && IsStage<HalfBandDecimator> && IsStage<HalfBandInterpolator> && IsStage<SincResampler> && IsStage<CZelReverb::CReverbDelay> && IsStage<CZelReverb::CTankDelay> && IsStage<CZelReverb::CReverbFilter> && IsStage<CZelReverb::CDampers> && IsStage<CEnvelopeFollower>,
    "every stage has the common lifecycle");

bool SignalChain::GetRotorPhases(float& horn, float& bass) const
{
    if (dspBusy.load(std::memory_order_acquire))
        return false;
    horn = hornPhaseForDisplay.load(std::memory_order_relaxed);
    bass = bassPhaseForDisplay.load(std::memory_order_relaxed);
    return true;
}
