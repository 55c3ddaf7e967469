#pragma once

#include "Chunk.h"
#include "Lanes.h"

namespace CZelReverb
{
// State-variable filter section with damping 1, used either for its
// high-pass or for its low-pass output.
class CReverbFilter
{
public:
    explicit CReverbFilter(float sampleRate) : invRate(1.0f / sampleRate) {}

    float HighPass(float x) { return Step(x); }

    float LowPass(float x)
    {
        Step(x);
        return low;
    }

    void SetCoefficient(float coefficient) { g = coefficient; }

    void Reset()
    {
        low = 0.0f;
        band = 0.0f;
    }

    float InvRate() const { return invRate; }
    float G() const { return g; }
    float Low() const { return low; }
    float Band() const { return band; }

private:
    float Step(float x)
    {
        low = g * band + low;
        const float high = x - low - band;
        band = g * high + band;
        return high;
    }

    float invRate;
    float g = 0.0f;
    float low = 0.0f;
    float band = 0.0f;
};

// The one-pole low-passes that damp the highs of the four ring segments,
// state = v x pass + state x damp, side by side in the lanes of one vector:
// lane s for segment s.
class CDampers
{
public:
    // Damps n frames of each segment's row in place. The rows go into lanes
    // four frames at a time, so that the four recursions run together.
    __attribute__((always_inline)) void Process(float (&ring)[4][kChunkFrames], int n)
    {
        // Locals rather than members: stores into the rows cannot alias them.
        Float4 s = state;
        const Float4 p = pass;
        const Float4 d = damp;
        const auto frame = [&](Float4 v) {
            s = v * p + s * d;
            return s;
        };
        int j = 0;
        for (; j + 4 <= n; j += 4)
        {
            Float4 v[4];
            for (int r = 0; r < 4; ++r)
                v[r] = Load4(ring[r] + j);
            Transpose(v[0], v[1], v[2], v[3]);
            for (Float4& f : v)
                f = frame(f);
            Transpose(v[0], v[1], v[2], v[3]);
            for (int r = 0; r < 4; ++r)
                Store4(ring[r] + j, v[r]);
        }
        for (; j < n; ++j)
        {
            const Float4 v = frame(Float4{ring[0][j], ring[1][j], ring[2][j], ring[3][j]});
            for (int r = 0; r < 4; ++r)
                ring[r][j] = v[r];
        }
        state = s;
    }

    // Every segment gets the damping value c.
    void SetDamping(float c)
    {
        damp = Float4{} + c;
        pass = Float4{} + (1.0f - c);
    }

    void Reset() { state = Float4{}; }

    float State(int segment) const { return state[segment]; }
    float Damp(int segment) const { return damp[segment]; }
    float Pass(int segment) const { return pass[segment]; }

private:
    Float4 state = {};
    Float4 damp = {0.475f, 0.475f, 0.475f, 0.475f};
    Float4 pass = {0.525f, 0.525f, 0.525f, 0.525f};
};
} // namespace CZelReverb
