#pragma once

#include "Chunk.h"
#include "Lanes.h"
#include "MultiDrive.h"
#include "OutputStage.h"
#include "StudioReverb.h"
#include "rotary/Rotary.h"

#include "../ParamTables.h"

#include <atomic>
#include <memory>

// The block loop, the working sample rate and the DSP core (drive, rotary,
// output stage, reverb) with the one entry through which parameter values
// reach it. Knows nothing of the plug-in framework: the processor hands it
// raw channel pointers and integer parameter values.
class SignalChain
{
public:
    SignalChain();
    ~SignalChain();

    SignalChain(const SignalChain&) = delete;
    SignalChain& operator=(const SignalChain&) = delete;

    // 48000 for the host rates 48000, 96000, 192000 and 384000, else 44100.
    static float ChooseWorkingRate(double hostRate);
    // Host frames passed through after each processed frame.
    static int SkipCountFor(double hostRate, float workingRate);

    // Sets skipCount and, when the working rate changes, rebuilds the core.
    // Returns true after a rebuild: the caller must then send every
    // parameter again.
    bool Prepare(double hostRate);

    // A new core at the working rate: everything the chain has heard is
    // forgotten. The caller must then send every parameter again.
    void Renew();

    void CreateDSPCore(float rate);
    void DeleteDSPCore();

    // Returns true when the value was dispatched to the DSP, false when a
    // guard ignored it (value above 127, core busy, index out of range).
    bool SetParameter(int index, int value);

    // One block in place. Frames are passed through between processed frames
    // at high host rates; with BYPASS on the buffers are left untouched.
    void ProcessBlock(float* left, float* right, int numSamples);

    // Rotor angles (revolutions) as of the last block, for the editor.
    // False while the core is being rebuilt.
    bool GetRotorPhases(float& horn, float& bass) const;

    // The last integer value each parameter was sent with.
    int LastValue(int index) const { return lastValue[index]; }

    bool bypassed = false;
    float workingSampleRate = 44100.0f;
    std::atomic<bool> dspBusy{true};
    float outputLevelGain = 1.0f;
    std::unique_ptr<CMultiDrive> drive;
    std::unique_ptr<CZelRotaryFx::CRotary> rotary;
    std::unique_ptr<COutputStage> output;
    std::unique_ptr<CZelReverb::CStudioReverb> reverb;
    bool rotaryOn = false;
    int skipCount = 0;

    // Rotary switch state on the processor side: the speed Slow/Fast asks
    // for, and whether Run/Stop lets the rotors run.
    int selectedSpeed = CZelRotaryFx::kSpeedSlow;
    bool running = true;

private:
    // n processed frames, `stride` host frames apart, in place.
    ZEL_VECTOR_CLONES void ProcessChunk(float* left, float* right, int n, int stride);
    void Dispatch(int index, int value, float b);
    void ClearSignalState();

    int lastValue[NALU52param::kNumParams];
    std::atomic<float> hornPhaseForDisplay{0.0f};
    std::atomic<float> bassPhaseForDisplay{0.0f};
};
