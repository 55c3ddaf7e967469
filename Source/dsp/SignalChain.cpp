#include "SignalChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace NALU52param;
using CZelRotaryFx::kSpeedFast;
using CZelRotaryFx::kSpeedSlow;
using CZelRotaryFx::kSpeedStop;

SignalChain::SignalChain()
{
    for (int i = 0; i < kNumParams; ++i)
        lastValue[i] = FxParams[i].defaultValue;
}

SignalChain::~SignalChain()
{
    dspBusy = true;
    DeleteDSPCore();
}

float SignalChain::ChooseWorkingRate(double hostRate)
{
    if (hostRate == 48000.0 || hostRate == 96000.0 || hostRate == 192000.0 || hostRate == 384000.0)
        return 48000.0f;
    return 44100.0f;
}

int SignalChain::SkipCountFor(double hostRate, float workingRate)
{
    return static_cast<int>(static_cast<float>(hostRate) / workingRate) - 1;
}

bool SignalChain::Prepare(double hostRate)
{
    const float working = ChooseWorkingRate(hostRate);
    skipCount = SkipCountFor(hostRate, working);
    if (working == workingSampleRate && drive)
        return false;

    workingSampleRate = working;
    Renew();
    return true;
}

void SignalChain::Renew()
{
    dspBusy = true;
    DeleteDSPCore();
    CreateDSPCore(workingSampleRate);
    dspBusy = false;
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
    if (index >= 0 && index < kNumParams)
        lastValue[index] = value;
    // Values below 0 can come from a restored state; they are dropped like
    // values above the range rather than fed to formulas made for 0..127.
    if (value > 127 || value < 0)
        return false;
    if (dspBusy.load(std::memory_order_acquire))
        return false;
    if (index < 0 || index >= kNumParams)
        return false;

    Dispatch(index, value, static_cast<float>(value) / 127.0f);
    return true;
}

void SignalChain::Dispatch(int index, int value, float b)
{
    const bool on = value > 0;
    auto& rot = *rotary;
    auto& rev = *reverb;
    switch (index)
    {
    case kBypass:
        bypassed = on;
        if (on)
        {
            rot.Reset();
            rev.Clear();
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
    default: break;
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

void SignalChain::ProcessChunk(float* left, float* right, int n, int stride)
{
    float a[kChunkFrames];
    float b[kChunkFrames];
    float gain[kChunkFrames];
    // The drive and the volume smoothing run frame by frame inside the
    // rotary's loop, so that their recursions overlap its work.
    auto input = [&](int j) {
        gain[j] = output->NextGain();
        const size_t i = static_cast<size_t>(j) * static_cast<size_t>(stride);
        float x = right[i] + left[i];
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
        ClearSignalState();
        std::fill(a + bad, a + n, 0.0f);
        std::fill(b + bad, b + n, 0.0f);
    }
    COutputStage::Limit(a, b, gain, n);
    if (bypassed)
        return;
    if (stride == 1)
    {
        std::copy_n(a, n, left);
        std::copy_n(b, n, right);
        return;
    }
    for (int j = 0; j < n; ++j)
    {
        const size_t i = static_cast<size_t>(j) * static_cast<size_t>(stride);
        left[i] = a[j];
        right[i] = b[j];
    }
}

void SignalChain::ProcessBlock(float* left, float* right, int numSamples)
{
    // Above 48000 only every (skipCount + 1)-th frame is processed; the
    // frames between keep the host's input.
    const int stride = skipCount > 0 ? skipCount + 1 : 1;
    const int processed = (numSamples + stride - 1) / stride;
    if (dspBusy.load(std::memory_order_relaxed))
    {
        if (!bypassed)
            for (int j = 0; j < processed; ++j)
                left[j * stride] = right[j * stride] = 0.0f;
        return;
    }

    for (int done = 0; done < processed; done += kChunkFrames)
    {
        const size_t first = static_cast<size_t>(done) * static_cast<size_t>(stride);
        ProcessChunk(left + first, right + first, std::min(kChunkFrames, processed - done), stride);
    }

    hornPhaseForDisplay.store(rotary->GetHornPhase(), std::memory_order_relaxed);
    bassPhaseForDisplay.store(rotary->GetBassPhase(), std::memory_order_relaxed);
}

void SignalChain::ClearSignalState()
{
    drive->ClearSignalState();
    rotary->ClearSignalState();
    reverb->Clear();
}

bool SignalChain::GetRotorPhases(float& horn, float& bass) const
{
    if (dspBusy.load(std::memory_order_acquire))
        return false;
    horn = hornPhaseForDisplay.load(std::memory_order_relaxed);
    bass = bassPhaseForDisplay.load(std::memory_order_relaxed);
    return true;
}
