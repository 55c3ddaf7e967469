#include "FloatWavWriter.h"

#include <cmath>

namespace zelrender
{
namespace
{
constexpr uint16_t kWaveFormatIeeeFloat = 3;
// WAVEFORMATEX: the 16 bytes of the plain chunk and the size of an (empty)
// extension, which every format but integer PCM carries.
constexpr int kFormatChunkSize = 18;
constexpr int kFactChunkSize = 4;

bool Tag(juce::OutputStream& out, const char* id)
{
    return out.write(id, 4);
}
} // namespace

bool WriteFloatWav(juce::FileOutputStream& out, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int channels = audio.getNumChannels();
    const int frames = audio.getNumSamples();
    const uint64_t blockAlign = 4u * static_cast<uint64_t>(channels);
    const uint64_t dataBytes = blockAlign * static_cast<uint64_t>(frames);
    const uint64_t riffBytes = 4 + (8 + kFormatChunkSize) + (8 + kFactChunkSize) + 8 + dataBytes;
    if (riffBytes > 0xffffffffu)
        return false; // beyond what a RIFF file can hold

    const auto rate = static_cast<uint32_t>(std::lround(sampleRate));
    bool ok = Tag(out, "RIFF") && out.writeInt(static_cast<int>(riffBytes)) && Tag(out, "WAVE");
    ok = ok && Tag(out, "fmt ") && out.writeInt(kFormatChunkSize) && out.writeShort(kWaveFormatIeeeFloat)
         && out.writeShort(static_cast<short>(channels)) && out.writeInt(static_cast<int>(rate))
         && out.writeInt(static_cast<int>(rate * blockAlign)) && out.writeShort(static_cast<short>(blockAlign))
         && out.writeShort(32) // bits per sample
         && out.writeShort(0); // no extension
    ok = ok && Tag(out, "fact") && out.writeInt(kFactChunkSize) && out.writeInt(frames);
    ok = ok && Tag(out, "data") && out.writeInt(static_cast<int>(dataBytes));

    for (int i = 0; ok && i < frames; ++i)
        for (int ch = 0; ok && ch < channels; ++ch)
            ok = out.writeFloat(audio.getSample(ch, i));
    out.flush();
    return ok && out.getStatus().wasOk();
}
} // namespace zelrender
