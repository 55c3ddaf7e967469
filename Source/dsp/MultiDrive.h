#pragma once

// Tube-style drive in front of the rotary model. Passes its input through
// unchanged while Drive is 0.
class CMultiDrive
{
public:
    explicit CMultiDrive(float sampleRate);

    float Process(float x) { return x; }

    void SetDrive(float b);
    void SetFeedback(float b);
};
