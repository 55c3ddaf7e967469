#pragma once

#include "Chunk.h"
#include "Lanes.h"
#include "ReverbDelay.h"
#include "ReverbFilter.h"
#include "ReverbLfo.h"
#include "TankDelay.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace CZelReverb
{
// Stereo room reverb added behind the rotary model: a band-limited,
// pre-delayed and diffused mono input feeds a ring of four damped segments;
// the left output is taken from segment 1, the right from segment 3.
class CStudioReverb
{
public:
    explicit CStudioReverb(float sampleRate);

    // Adds the reverb to n frames of the two channels, in place.
    void Process(float* left, float* right, int n)
    {
        while (n > 0)
        {
            const int chunk = std::min(n, kChunkFrames);
            ProcessChunk(left, right, chunk);
            left += chunk;
            right += chunk;
            n -= chunk;
        }
    }

    // Empties every line and filter state (BYPASS switched on); the
    // oscillators run on, the lengths and settings stay.
    void Reset();

    void SetLevel(float b);
    void SetDecay(float b);
    void SetDamp(float b);
    void SetDiffusion(float b);
    void SetPreDelay(float b);
    void setSize(float b);
    void SetHighShelf(float b);
    void SetLowShelf(float b);

    // The laws by which the handlers turn b into coefficients and lengths,
    // shared with the tail estimate.
    // Ring all-passes 5 to 12 at a Room Size factor of 1.
    static constexpr float kTankAllpassSeconds[8] = {0.0381f, 0.0534f, 0.044f,  0.0409f,
                                                     0.0482f, 0.0604f, 0.0388f, 0.0421f};
    static constexpr float kTankDelaySeconds[4] = {0.1086f, 0.0898f, 0.1213f, 0.1356f};
    static constexpr float kLfoADepth = 0.0035f;
    static constexpr float kLfoBDepth = 0.003f;
    static float DecayGain(float b) { return 0.62f * b + 0.3f; }
    static float DampCoefficient(float b) { return 0.95f * b; }
    static float DiffuserCoefficient(float b) { return std::sqrt(b) * 0.7f + 0.01f; }
    static float TankAllpassCoefficient(float b) { return DiffuserCoefficient(b) + 0.1f; }
    static float RoomFactor(float b) { return (b * b) * 3.0f + 0.25f; }
    static int PreDelayLength(float b, float rate) { return static_cast<int>(((0.24f * b) * b + 0.01f) * rate); }
    static int TankAllpassLength(float factor, float seconds, float rate)
    {
        return static_cast<int>((rate * factor) * seconds);
    }
    static int TankDelayLength(int i, float rate) { return static_cast<int>(rate * kTankDelaySeconds[i]); }
    // Filter corners in units of a quarter of the sample rate; the
    // coefficient of a section equals its corner.
    static float HighShelfCorner(float b) { return b * b; }
    static float LowShelfCorner(float b) { return b; }

    float QuarterRate() const { return quarterRate; }
    float Level() const { return level; }
    float Decay() const { return decay; }
    const CReverbLfo& LfoA() const { return lfoA; }
    const CReverbLfo& LfoB() const { return lfoB; }
    const CReverbDelay& PreDelay() const { return preDelay; }
    const std::array<CReverbDelay, 4>& Diffusers() const { return diffusers; }
    const std::array<CReverbDelay, 8>& TankAllpasses() const { return tankAllpasses; }
    const std::array<CTankDelay, 4>& TankDelays() const { return tankDelays; }
    const CDampers& Dampers() const { return dampers; }
    const CReverbFilter& HighPass() const { return highPass; }
    const CReverbFilter& LowPass() const { return lowPass; }

private:
    // Frame by frame the ring runs its segments in order: segment s reads
    // the line of segment s - 1 (segment 1 reads D4) and writes its own; D4
    // is read before segment 4 writes it, D1 to D3 just after their own
    // segment wrote them (one slot further on). Every read reaches half
    // a line back, so each stage can run over the whole chunk before the
    // next.
    ZEL_VECTOR_CLONES void ProcessChunk(float* left, float* right, int n)
    {
        // The recursions of the input filters are the longest chains of the
        // reverb; the oscillators share their loop so that they overlap. The
        // four taps of a frame run side by side, lane s for segment s.
        float din[kChunkFrames];
        float ring[4][kChunkFrames];
        for (int j = 0; j < n; ++j)
        {
            din[j] = lowPass.LowPass(highPass.HighPass(left[j] + right[j]));
            lfoA.Step();
            lfoB.Step();
            const Float4 m = CReverbLfo::Taps(lfoA, lfoB);
            for (int s = 0; s < 4; ++s)
                ring[s][j] = m[s];
        }
        // Segment s reads the line segment s - 1 writes (segment 1 reads D4),
        // D1 to D3 one slot further on.
        const CTankDelay* const source[4] = {&tankDelays[3], &tankDelays[0], &tankDelays[1], &tankDelays[2]};
        for (int s = 0; s < 4; ++s)
            source[s]->Read(ring[s], source[s]->Position() + (s == 0 ? 0 : 1), n);
        preDelay.Delay(din, n);
        for (auto& d : diffusers)
            d.Allpass(din, n);

        for (size_t s = 0; s < 4; ++s)
        {
            float* v = ring[s];
            for (int j = 0; j < n; ++j)
                v[j] = v[j] * decay + din[j];
            tankAllpasses[2 * s].Allpass(v, n);
            tankAllpasses[2 * s + 1].Allpass(v, n);
        }
        dampers.Process(ring, n);
        for (int j = 0; j < n; ++j)
        {
            left[j] = ring[0][j] * level + left[j];
            right[j] = ring[2][j] * level + right[j];
        }
        for (size_t s = 0; s < 4; ++s)
            tankDelays[s].Write(ring[s], n);
    }

    // Filter coefficient for a corner given in units of a quarter of the
    // sample rate.
    float CornerCoefficient(float corner, const CReverbFilter& f) const
    {
        return ((corner * quarterRate) * f.InvRate()) * 4.0f;
    }

    float sampleRate;
    float quarterRate;
    float level = 0.0625f;
    float decay = 0.734f;
    CReverbLfo lfoA;
    CReverbLfo lfoB;
    CReverbDelay preDelay;
    std::array<CReverbDelay, 4> diffusers;
    std::array<CReverbDelay, 8> tankAllpasses;
    std::array<CTankDelay, 4> tankDelays;
    CDampers dampers;
    CReverbFilter highPass;
    CReverbFilter lowPass;
};
} // namespace CZelReverb
