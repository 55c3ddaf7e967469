#pragma once

#include "Lanes.h"

#include <cmath>

// Peak follower with separate rise and fall times: it covers 99 % of the way
// to a constant input in 150 ms rising and in 400 ms falling.
class CEnvelopeFollower
{
public:
    explicit CEnvelopeFollower(float rate) : attack(Coefficient(150.0f, rate)), release(Coefficient(400.0f, rate)) {}

    float Process(float mag)
    {
        const float c = Choose(mag > envelope, attack, release);
        envelope = mag + (envelope - mag) * c;
        return envelope;
    }

    void Reset() { envelope = 0.0f; }

    float Envelope() const { return envelope; }
    float Attack() const { return attack; }
    float Release() const { return release; }

private:
    // ln(0.01) spread over the given time: 1 % of the distance is left after ms.
    static float Coefficient(float ms, float rate) { return std::exp(-4.6051702f / ((ms * rate) * 0.001f)); }

    float envelope = 0.0f;
    float attack;
    float release;
};
