#pragma once

#include "BypassDelay.h"
#include "Chunk.h"
#include "HostRateConverter.h"
#include "Lanes.h"
#include "MultiDrive.h"
#include "OutputStage.h"
#include "StudioReverb.h"
#include "ChainInputs.h"
#include "rotary/Rotary.h"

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

    // 44100 for host rates that are whole multiples of 11025 (22050, 88200
    // ...) and for rates that are no rate at all, else 48000.
    static float ChooseWorkingRate(double hostRate);

    // Sets up the conversion between the host rate and the working rate
    // (kept as it is when the host rate is unchanged) and, when the working
    // rate changes, rebuilds the core. Returns true after a rebuild: the
    // caller must then send every parameter again.
    bool Prepare(double hostRate);

    // A new core and new converters at the current rates: everything the
    // chain has heard is forgotten. The caller must then send every
    // parameter again.
    void Renew();

    // The host's own bypass, where it has one apart from BYPASS: the input
    // as late as BYPASS gives it, the chain left alone.
    void PassDelayed(float* left, float* right, int numSamples) { bypassDelay.Process(left, right, numSamples); }

    // Host frames by which the output lags the input: 0 at 44100 and 48000.
    int LatencyFrames() const { return converter.LatencyFrames(); }

    // The chain as a new plug-in instance has it: a core for 44100, free to
    // run, until Prepare learns the host's rate. The owner then sends every
    // input, as it must after each rebuild.
    void Start();
    // Marks the core busy for good and deletes it: the plug-in is going away.
    void Stop();

    // index: a ChainInput. Returns true when the value was dispatched to
    // the DSP, false when a guard ignored it (value outside the stage range,
    // core busy, index out of range).
    bool SetParameter(int index, int value);

    // The level factor applied after the drive stage, from the settings.
    void SetOutputLevelGain(float gain) { outputLevelGain = gain; }

    // One block in place. With BYPASS on the buffers get the input delayed
    // by LatencyFrames(), which is no change at all at 44100 and 48000.
    void ProcessBlock(float* left, float* right, int numSamples);

    // Rotor angles (revolutions) as of the last block, for the editor.
    // False while the core is being rebuilt.
    bool GetRotorPhases(float& horn, float& bass) const;

    // The last integer value each input was sent with; kNothingSent before
    // the first.
    int LastValue(int index) const { return lastValue[index]; }
    static constexpr int kNothingSent = -1;

    // Keeps every DSP call away from the core while it lives, and leaves the
    // core free to run when it ends. Holding the core busy changes no
    // setting and no signal, only who may touch the core; like a lock it can
    // be taken through a const reference. Not nested.
    class BusyHold
    {
    public:
        explicit BusyHold(const SignalChain& c) : chain(c) { chain.dspBusy.store(true, std::memory_order_release); }
        ~BusyHold() { chain.dspBusy.store(false, std::memory_order_release); }
        BusyHold(const BusyHold&) = delete;
        BusyHold& operator=(const BusyHold&) = delete;

    private:
        const SignalChain& chain;
    };
    [[nodiscard]] BusyHold HoldBusy() const { return BusyHold(*this); }

    // Read-only probes.
    bool DspBusy() const { return dspBusy.load(std::memory_order_acquire); }
    bool Bypassed() const { return bypassed; }
    bool RotaryOn() const { return rotaryOn; }
    float WorkingSampleRate() const { return workingSampleRate; }
    float OutputLevelGain() const { return outputLevelGain; }
    int SelectedSpeed() const { return selectedSpeed; }
    bool Running() const { return running; }
    // Stages of the core, null while there is none: a rebuilt core is a
    // new object.
    const CZelRotaryFx::CRotary* Rotary() const { return rotary.get(); }
    const CZelReverb::CStudioReverb* Reverb() const { return reverb.get(); }

private:
    void CreateDSPCore(float rate);
    void DeleteDSPCore();
    // Starts the conversion between the host and the working rate, and the
    // bypass delay that matches it, from silence.
    void PrepareConversion();
    // n working frames in place; left untouched with BYPASS on.
    ZEL_VECTOR_CLONES void ProcessChunk(float* left, float* right, int n);
    void ProcessWorkingFrames(float* left, float* right, int n);
    // One piece of a block at a host rate that is converted.
    void ProcessConverted(float* left, float* right, int n);
    void Dispatch(int index, int value, float b);
    // Forgets every signal memory of the core, the way back from a value
    // that is not finite.
    void ResetCore();

    bool bypassed = false;
    float workingSampleRate = 44100.0f;
    // mutable: a BusyHold may be taken through a const reference.
    mutable std::atomic<bool> dspBusy{true};
    float outputLevelGain = 1.0f;
    std::unique_ptr<CMultiDrive> drive;
    std::unique_ptr<CZelRotaryFx::CRotary> rotary;
    std::unique_ptr<COutputStage> output;
    std::unique_ptr<CZelReverb::CStudioReverb> reverb;
    bool rotaryOn = false;

    // Rotary switch state on the processor side: the speed Slow/Fast asks
    // for, and whether Run/Stop lets the rotors run.
    int selectedSpeed = CZelRotaryFx::kSpeedSlow;
    bool running = true;

    double hostRate = 0.0;
    HostRateConverter converter;
    BypassDelay bypassDelay;
    int lastValue[ChainInput::kCount];
    std::atomic<float> hornPhaseForDisplay{0.0f};
    std::atomic<float> bassPhaseForDisplay{0.0f};
};
