/*
 * Sizes the room reverb's delay lines for one sample rate and turns control fractions into gains,
 * lengths and filter coefficients. The audio work is in ProcessChunk in the header, which picks up
 * these settings at its next chunk. The constructor reserves the longest lengths, and later length
 * changes must stay within them.
 */
#include "StudioReverb.h"

#include <cassert>

namespace CZelReverb
{
namespace
{
constexpr float kDiffuserSeconds[4] = {0.0047f, 0.0068f, 0.0101f, 0.0136f};
} // namespace

CStudioReverb::CStudioReverb(float rate)
    : sampleRate(rate),
      quarterRate(0.25f * rate),
      lfoA(kLfoADepth, 4.0840702f * (1.0f / rate)),
      lfoB(kLfoBDepth, 5.6548667f * (1.0f / rate)),
      highPass(rate),
      lowPass(rate)
{
    // Every line gets the memory of its longest length now, so the Pre-Delay
    // and Room Size handlers never allocate on the audio thread.
    preDelay.Allocate(PreDelayLength(1.0f, sampleRate), static_cast<int>(sampleRate * 0.0196f));
    for (size_t i = 0; i < diffusers.size(); ++i)
    {
        diffusers[i].Allocate(static_cast<int>(sampleRate * kDiffuserSeconds[i]),
                              static_cast<int>(sampleRate * kDiffuserSeconds[i]));
        // Equals Diffusion at b = 0.7: sqrt(0.7) x 0.7 + 0.01 = 0.595662; the ring all-passes
        // below get 0.1 more.
        diffusers[i].SetCoefficient(0.595662f);
    }
    for (size_t i = 0; i < tankAllpasses.size(); ++i)
    {
        tankAllpasses[i].Allocate(TankAllpassLength(RoomFactor(1.0f), kTankAllpassSeconds[i], sampleRate),
                                  TankAllpassLength(1.0f, kTankAllpassSeconds[i], sampleRate));
        tankAllpasses[i].SetCoefficient(0.695662f);
    }
    for (size_t i = 0; i < tankDelays.size(); ++i)
    {
        tankDelays[i].Allocate(TankDelayLength(static_cast<int>(i), sampleRate));
        // A chunk reads its ring lines ahead of its writes (see ProcessChunk).
        assert(2 * (kChunkFrames + 1) < tankDelays[i].Size());
    }

    setSize(0.5f);
    highPass.SetCoefficient(CornerCoefficient(0.01f, highPass));
    lowPass.SetCoefficient(CornerCoefficient(0.7f, lowPass));
}

// The ring feeds itself, so a line or damper left uncleared would bring the old tail back.
void CStudioReverb::Reset()
{
    preDelay.Reset();
    for (auto& d : diffusers)
        d.Reset();
    for (auto& d : tankAllpasses)
        d.Reset();
    for (auto& d : tankDelays)
        d.Reset();
    highPass.Reset();
    lowPass.Reset();
    dampers.Reset();
}

void CStudioReverb::SetLevel(float b)
{
    const float a = b * 0.75f;
    level = a * a;
}

// The gain, 0.3 to 0.92, applies once per segment, so a full trip round the ring scales by its
// fourth power, at most about 0.72. It must stay below 1 for the tail to die away.
void CStudioReverb::SetDecay(float b)
{
    decay = DecayGain(b);
}

void CStudioReverb::SetDamp(float b)
{
    dampers.SetDamping(DampCoefficient(b));
}

// b must not be negative, because the law takes its square root.
void CStudioReverb::SetDiffusion(float b)
{
    for (auto& d : diffusers)
        d.SetCoefficient(DiffuserCoefficient(b));
    for (auto& d : tankAllpasses)
        d.SetCoefficient(TankAllpassCoefficient(b));
}

void CStudioReverb::SetPreDelay(float b)
{
    preDelay.SetSize(PreDelayLength(b, sampleRate));
}

// The factor is 0.25 at b = 0, 1 at 0.5 and 3.25 at 1; the ring's delay lines keep their length.
void CStudioReverb::setSize(float b)
{
    const float factor = RoomFactor(b);
    for (size_t i = 0; i < tankAllpasses.size(); ++i)
        tankAllpasses[i].SetSize(TankAllpassLength(factor, kTankAllpassSeconds[i], sampleRate));
}

void CStudioReverb::SetHighShelf(float b)
{
    highPass.SetCoefficient(CornerCoefficient(HighShelfCorner(b), highPass));
}

void CStudioReverb::SetLowShelf(float b)
{
    lowPass.SetCoefficient(CornerCoefficient(LowShelfCorner(b), lowPass));
}
} // namespace CZelReverb
