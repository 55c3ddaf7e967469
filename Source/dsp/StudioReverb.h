#pragma once

namespace CZelReverb
{
// Stereo room reverb added behind the rotary model.
class CStudioReverb
{
public:
    explicit CStudioReverb(float sampleRate);

    void Process(float& left, float& right)
    {
        (void)left;
        (void)right;
    }

    void Clear();

    void SetLevel(float b);
    void SetDecay(float b);
    void SetDamp(float b);
    void SetDiffusion(float b);
    void SetPreDelay(float b);
    void setSize(float b);
    void SetHighShelf(float b);
    void SetLowShelf(float b);
};
} // namespace CZelReverb
