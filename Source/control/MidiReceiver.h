#pragma once

#include "MidiMap.h"
#include "Settings.h"

#include <cstdint>

// What MIDI may do to the plug-in: change a parameter as the plug-in's own
// change (stored and reported to the host), and select a program.
class MidiTarget
{
public:
    virtual void SetFromMidi(int index, float normalised) = 0;
    virtual void SelectProgram(int index) = 0;

protected:
    ~MidiTarget() = default;
};

// The MIDI handling of a block, one raw event at a time on the audio thread:
// program changes (when the settings allow them), the sustain pedal (toggle
// or momentary, as the settings say) and the controllers of the MIDI map.
// It keeps the pedal's state; everything else it sends to its target.
class MidiReceiver
{
public:
    MidiReceiver(MidiTarget& target, const Settings& settings, const MidiMap& map);

    // One event's bytes; anything that is no program or control change, or
    // too short to be one, is ignored.
    void Handle(const uint8_t* data, int numBytes);

    // Slow/Fast reached the DSP with this speed: a toggle press then always
    // switches away from the speed last selected by any source.
    void SpeedApplied(bool fast) { toggleFast = fast; }

private:
    void HandleSustainPedal(bool down);
    void HandleController(int controller, int value, int channel);
    void SetSpeed(bool fast);

    MidiTarget& target;
    const Settings& settings;
    const MidiMap& map;
    bool pedalDown = false;
    bool toggleFast = false;
};
