#include "SignalChain.h"

#include <algorithm>
#include <cmath>

using namespace NALU52param;
using CZelRotaryFx::kSpeedFast;
using CZelRotaryFx::kSpeedSlow;
using CZelRotaryFx::kSpeedStop;

namespace
{
// The reverb is a stable filter whose gain is many orders of magnitude below
// 1e20: fed values no larger than this since its last clear, nothing in it
// can overflow, so its output is finite whenever its input is, and the guard
// cannot fire on a frame inside a reverb block.
constexpr float kReverbInputBound = 1e15f;
} // namespace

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
    dspBusy = true;
    DeleteDSPCore();
    CreateDSPCore(working);
    dspBusy = false;
    return true;
}

void SignalChain::CreateDSPCore(float rate)
{
    drive = std::make_unique<CMultiDrive>(rate);
    rotary = std::make_unique<CZelRotaryFx::CRotary>(rate);
    output = std::make_unique<COutputStage>();
    reverb = std::make_unique<CZelReverb::CStudioReverb>(rate);
    reverbInputBounded = true;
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
            reverbInputBounded = true;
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

inline void SignalChain::ProcessFront(float inL, float inR, float& a, float& b)
{
    float x = inR + inL;
    // A NaN or infinity from upstream would stay in every recursive filter
    // for good; such a frame counts as silence.
    if (!std::isfinite(x))
        x = 0.0f;
    const float d = drive->Process(x);
    const float m = (outputLevelGain * d) * 0.5f;
    a = m;
    b = m;
    if (rotaryOn)
        rotary->ProcessFrame(m, a, b);
}

inline void SignalChain::ProcessBack(float& a, float& b)
{
    // Tube Feedback is an unbounded loop: at its highest settings it can run
    // up to infinity. Whatever went non-finite is cleared so that it neither
    // reaches the host nor stays trapped in the model.
    if (!(std::isfinite(a) && std::isfinite(b)))
    {
        ClearSignalState();
        a = 0.0f;
        b = 0.0f;
    }
    output->Process(a, b);
}

inline void SignalChain::ProcessFrame(float inL, float inR, float& outL, float& outR)
{
    float a, b;
    ProcessFront(inL, inR, a, b);
    reverb->Process(a, b);
    ProcessBack(a, b);
    outL = a;
    outR = b;
}

// Runs of frames go through drive and rotary first and then through the
// reverb as one block. A pair out of bounds (non-finite included) ends the
// run and takes the reverb frame by frame, and so does everything after it
// until the reverb is cleared.
void SignalChain::ProcessWorkFrames(int n)
{
    for (int k = 0; k < n;)
    {
        if (!reverbInputBounded)
        {
            ProcessFrame(workLeft[k], workRight[k], workLeft[k], workRight[k]);
            ++k;
            continue;
        }
        const int limit = std::min(n, k + reverb->BlockLimit());
        int end = k;
        for (; end < limit; ++end)
        {
            float& a = workLeft[end];
            float& b = workRight[end];
            ProcessFront(a, b, a, b);
            if (!(std::fabs(a) <= kReverbInputBound && std::fabs(b) <= kReverbInputBound))
                break;
        }
        reverb->ProcessBlock(&workLeft[k], &workRight[k], end - k);
        for (; k < end; ++k)
            ProcessBack(workLeft[k], workRight[k]);
        if (end < limit)
        {
            // A clear by the guard sets the flag again.
            reverbInputBounded = false;
            reverb->Process(workLeft[k], workRight[k]);
            ProcessBack(workLeft[k], workRight[k]);
            ++k;
        }
    }
}

void SignalChain::ProcessBlock(float* left, float* right, int numSamples)
{
    // Frames 0, skipCount + 1, 2 (skipCount + 1), ... are processed, the
    // others pass through.
    const int stride = skipCount + 1;
    const bool busy = dspBusy.load(std::memory_order_relaxed);
    for (int first = 0; first < numSamples;)
    {
        int n = 0;
        for (int i = first; i < numSamples && n < kWorkFrames; i += stride, ++n)
        {
            workLeft[n] = busy ? 0.0f : left[i];
            workRight[n] = busy ? 0.0f : right[i];
        }
        if (!busy)
            ProcessWorkFrames(n);
        if (!bypassed)
            for (int k = 0; k < n; ++k)
            {
                left[first + k * stride] = workLeft[k];
                right[first + k * stride] = workRight[k];
            }
        first += n * stride;
    }

    if (!dspBusy.load(std::memory_order_relaxed) && rotary)
    {
        hornPhaseForDisplay.store(rotary->GetHornPhase(), std::memory_order_relaxed);
        bassPhaseForDisplay.store(rotary->GetBassPhase(), std::memory_order_relaxed);
    }
}

void SignalChain::ClearSignalState()
{
    drive->ClearSignalState();
    rotary->ClearSignalState();
    reverb->Clear();
    reverbInputBounded = true;
}

bool SignalChain::GetRotorPhases(float& horn, float& bass) const
{
    if (dspBusy.load(std::memory_order_acquire))
        return false;
    horn = hornPhaseForDisplay.load(std::memory_order_relaxed);
    bass = bassPhaseForDisplay.load(std::memory_order_relaxed);
    return true;
}
