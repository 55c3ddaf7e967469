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
    for (int i = 0; i < 4; ++i)
    {
        diffusers[i].Allocate(static_cast<int>(sampleRate * kDiffuserSeconds[i]),
                              static_cast<int>(sampleRate * kDiffuserSeconds[i]));
        diffusers[i].coefficient = 0.595662f;
    }
    for (int i = 0; i < 8; ++i)
    {
        tankAllpasses[i].Allocate(TankAllpassLength(RoomFactor(1.0f), kTankAllpassSeconds[i], sampleRate),
                                  TankAllpassLength(1.0f, kTankAllpassSeconds[i], sampleRate));
        tankAllpasses[i].coefficient = 0.695662f;
    }
    for (int i = 0; i < 4; ++i)
    {
        tankDelays[i].Allocate(TankDelayLength(i, sampleRate));
        // A chunk reads its ring lines ahead of its writes (see ProcessChunk).
        assert(2 * (kChunkFrames + 1) < tankDelays[i].size);
    }

    setSize(0.5f);
    highPass.g = CornerCoefficient(0.01f, highPass);
    lowPass.g = CornerCoefficient(0.7f, lowPass);
}

void CStudioReverb::Clear()
{
    preDelay.Clear();
    for (auto& d : diffusers)
        d.Clear();
    for (auto& d : tankAllpasses)
        d.Clear();
    for (auto& d : tankDelays)
        d.Clear();
    highPass.Clear();
    lowPass.Clear();
    for (auto& d : dampers)
        d.state = 0.0f;
}

void CStudioReverb::SetLevel(float b)
{
    const float a = b * 0.75f;
    level = a * a;
}

void CStudioReverb::SetDecay(float b)
{
    decay = DecayGain(b);
}

void CStudioReverb::SetDamp(float b)
{
    const float c = DampCoefficient(b);
    for (auto& d : dampers)
    {
        d.damp = c;
        d.pass = 1.0f - c;
    }
}

void CStudioReverb::SetDiffusion(float b)
{
    for (auto& d : diffusers)
        d.coefficient = DiffuserCoefficient(b);
    for (auto& d : tankAllpasses)
        d.coefficient = TankAllpassCoefficient(b);
}

void CStudioReverb::SetPreDelay(float b)
{
    preDelay.SetSize(PreDelayLength(b, sampleRate));
}

void CStudioReverb::setSize(float b)
{
    const float factor = RoomFactor(b);
    for (int i = 0; i < 8; ++i)
        tankAllpasses[i].SetSize(TankAllpassLength(factor, kTankAllpassSeconds[i], sampleRate));
}

void CStudioReverb::SetHighShelf(float b)
{
    highPass.g = CornerCoefficient(HighShelfCorner(b), highPass);
}

void CStudioReverb::SetLowShelf(float b)
{
    lowPass.g = CornerCoefficient(LowShelfCorner(b), lowPass);
}
} // namespace CZelReverb
