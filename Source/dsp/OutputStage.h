#pragma once

// Last stage of the chain: smoothed volume, halving and soft limiter.
class COutputStage
{
public:
    COutputStage() = default;

    void Process(float& left, float& right)
    {
        (void)left;
        (void)right;
    }

    void SetVolume(float b);
};
