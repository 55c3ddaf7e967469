#include "MidiReceiver.h"

#include "params/SpeedLever.h"

using namespace NALU52param;

MidiReceiver::MidiReceiver(MidiTarget& midiTarget, const Settings& receiverSettings, const MidiMap& midiMap)
    : target(midiTarget),
      settings(receiverSettings),
      map(midiMap)
{
}

void MidiReceiver::Handle(const uint8_t* data, int numBytes)
{
    if (numBytes < 2)
        return;
    const int status = data[0] & 0xF0;
    if (status == 0xC0)
    {
        if (settings.receiveProgramChange != 0)
            target.SelectProgram(data[1]);
    }
    else if (status == 0xB0 && numBytes >= 3)
    {
        const int controller = data[1];
        if (controller == 64)
            HandleSustainPedal(data[2] >= 64);
        else
            HandleController(controller, data[2], (data[0] & 0x0F) + 1);
    }
}

void MidiReceiver::HandleSustainPedal(bool down)
{
    if (down == pedalDown)
        return;
    pedalDown = down;

    switch (settings.sustainPedalMode)
    {
    case 0: // toggle: each press switches between slow and fast
        if (down)
            toggleFast = !toggleFast;
        SetSpeed(toggleFast);
        break;
    case 1: // momentary: fast while held
        SetSpeed(down);
        break;
    default: break;
    }
}

void MidiReceiver::SetSpeed(bool fast)
{
    // Selecting a speed also releases the brake.
    target.SetFromMidi(kRunStop, 0.0f);
    target.SetFromMidi(kSlowFast, fast ? 1.0f : 0.0f);
}

void MidiReceiver::HandleController(int controller, int value, int channel)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& entry = map[i];
        if (entry.cc != controller || (entry.channel != 0 && entry.channel != channel))
            continue;
        int out = 0;
        if (!MidiMap::MapValue(entry, value, out))
            return; // an empty range ends the message here

        if (i == kSlowFast)
        {
            // The brake zone engages the brake and leaves Slow/Fast as it
            // was; the zones either side select their speed and release
            // the brake.
            const LeverZone zone = LeverZoneAt(out);
            if (zone == LeverZone::stop)
                target.SetFromMidi(kRunStop, 1.0f);
            else
                SetSpeed(zone == LeverZone::fast);
        }
        else
        {
            target.SetFromMidi(i, ControllerToNormalised(out));
        }
    }
}
