#include "StudioReverb.h"

#include <cassert>
#include <cmath>

namespace CZelReverb
{
namespace
{
constexpr float kDiffuserSeconds[4] = {0.0047f, 0.0068f, 0.0101f, 0.0136f};
// Ring all-passes 5 to 12 at a Room Size factor of 1.
constexpr float kTankAllpassSeconds[8] = {0.0381f, 0.0534f, 0.044f,  0.0409f,
                                          0.0482f, 0.0604f, 0.0388f, 0.0421f};
constexpr float kTankDelaySeconds[4] = {0.1086f, 0.0898f, 0.1213f, 0.1356f};

int PreDelayLength(float b, float sampleRate)
{
    return static_cast<int>(((0.24f * b) * b + 0.01f) * sampleRate);
}

float RoomFactor(float b)
{
    return (b * b) * 3.0f + 0.25f;
}

int TankAllpassLength(float factor, float seconds, float sampleRate)
{
    return static_cast<int>((sampleRate * factor) * seconds);
}
} // namespace

CStudioReverb::CStudioReverb(float rate)
    : sampleRate(rate),
      quarterRate(0.25f * rate),
      lfoA(0.0035f, 4.0840702f * (1.0f / rate)),
      lfoB(0.003f, 5.6548667f * (1.0f / rate)),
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
        tankDelays[i].Allocate(static_cast<int>(sampleRate * kTankDelaySeconds[i]));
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
    decay = 0.62f * b + 0.3f;
}

void CStudioReverb::SetDamp(float b)
{
    const float c = 0.95f * b;
    for (auto& d : dampers)
    {
        d.damp = c;
        d.pass = 1.0f - c;
    }
}

void CStudioReverb::SetDiffusion(float b)
{
    const float g = std::sqrt(b) * 0.7f + 0.01f;
    for (auto& d : diffusers)
        d.coefficient = g;
    for (auto& d : tankAllpasses)
        d.coefficient = g + 0.1f;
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
    highPass.g = CornerCoefficient(b * b, highPass);
}

void CStudioReverb::SetLowShelf(float b)
{
    lowPass.g = CornerCoefficient(b, lowPass);
}
} // namespace CZelReverb
