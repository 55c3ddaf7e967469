#include "HelpText.h"

const char* const HelpText =
    "\n"
    "|rot_sw|Switch|Toggles the Rotary Speaker effect\n"
    "|rot_hs|Horn Slow|Speed of the upper horn when the slow speed is selected\n"
    "|rot_hf|Horn Fast|Speed of the upper horn when the fast speed is selected\n"
    "|rot_bs|Bass Slow|Speed of the bass rotor when the slow speed is selected\n"
    "|rot_bf|Bass Fast|Speed of the bass rotor when the fast speed is selected\n"
    "|rot_hu|Horn Up|Upper horn ramp up time (from slow to fast)\n"
    "|rot_hd|Horn Down|Upper horn ramp down time (from fast to slow, this may vary when the brake is engaged)\n"
    "|rot_bu|Bass Up|Bass rotor ramp up time (from slow to fast)\n"
    "|rot_bd|Bass Down|Bass rotor ramp down time (from fast to slow, this may vary when the brake is engaged)\n"
    "|rot_bl|Balance|Balance between upper horn and bass rotor\n"
    "|rot_am|Ambience|Level of the ambience reverberations\n"
    "|rot_cb|Cabinet|Level of the wooden cabinet resonances\n"
    "|rot_an|Mic Angle|Microphone positioning, angle varies from 0 degrees to 180 degrees\n"
    "|rot_ds|Mic Distance|Distance of the microphones from the rotary speakers\n"
    "|rot_eq|Horn EQ|Equalization of the upper horn\n"
    "|rot_ms|Memphis Style|This totally unplugs the bass rotor which remains still even though the upper horn is rotating\n"
    "|rot_br|Front Stop|This activates a special condition that tries to stop both rotors in a sweet spot when the brake is engaged\n"
    "\n"
    "|rot_mr|Mid Reflections|The amount of reflections that happen in the middle of the stereo field\n"
    "|rot_di|Doppler Intensity|The amount of Doppler effect, mostly due to distance of the Rotary cabinet from the walls in a room\n"
    "|rot_dl|Dry Leak|The amount of dry signal that leaks through the speakers and is not affected by the rotating effect\n"
    "|rot_bp|Bass Port|The amount of bass frequencies coming from the bass port and picked up by the microphones\n"
    "|rot_fb|Tube Feedback|This parameter adjusts the amount of feedback between the speakers and the tube circuitry. "
    "This mostly happens when the amp is set at a very high volume and tends to fatten the sound a bit... or a lot! "
    "Anyhow, be careful with this parameter!\n"
    "|rot_sp|Stop Position|The preferred position where the horn should stop when the Front Stop option is enabled\n"
    "|rot_nl|Noises|Adjusts the level of the mechanical noises (the relay click and the wind over the microphones)\n"
    "\n"
    "|rev_dc|Decay|Overall decay of the reverberation\n"
    "|rev_dm|Damp|Reverb damping, simulates the material of the reflecting surfaces\n"
    "|rev_df|Diffusion|Reverb diffusion, can vary from a number of bouncing delays to a very smooth reverberation\n"
    "|rev_pd|Pre-Delay|Delay time between the dry sound and the start of the reverberation\n"
    "|rev_sz|Room Size|Simulates the size of the reverberating room, from a small cabin to a huge tunnel\n"
    "|rev_hs|High Shelf|Cuts the high frequencies of the input signal\n"
    "|rev_ls|Low Shelf|Cuts the low frequencies of the input signal\n";

juce::String getTooltipText(const juce::String& id)
{
    const auto lines = juce::StringArray::fromLines(juce::String(HelpText));
    for (const auto& line : lines)
    {
        // Pieces: empty, id, name, help. Empty pieces are kept, so a line
        // with fewer pieces simply has empty ones.
        const auto pieces = juce::StringArray::fromTokens(line, "|", "");
        if (pieces[1] == id)
            return pieces[3];
    }
    return "No help for this parameter...";
}
