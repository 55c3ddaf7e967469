// Drawing helpers shared by the artwork generator: deterministic noise,
// procedural wood, soft shadows, lettering and supersampling.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace artkit
{
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Rectangle;

//==============================================================================
// Palette of the cabinet.
namespace palette
{
const Colour ivory{0xffeadfc4};
const Colour gold{0xffc9a25a};
const Colour goldDark{0xff7a5a2a};
const Colour barTop{0xff1d1b19};
const Colour barBottom{0xff0b0a09};
const Colour plateTop{0xff24201c};
const Colour plateBottom{0xff131110};
const Colour displayInk{0xffabab2a};
} // namespace palette

//==============================================================================
// Deterministic pseudo random numbers and lattice noise.
struct Rng
{
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float uniform() noexcept { return (float)(next() >> 8) * (1.0f / 16777216.0f); }
    uint32_t state;
};

float hashNoise(int x, int y, uint32_t seed) noexcept;      // 0..1 per lattice point
float valueNoise(float x, float y, uint32_t seed) noexcept; // smooth, 0..1
float fbm(float x, float y, uint32_t seed, int octaves) noexcept;

//==============================================================================
// Wood: fills the given area of an ARGB image with horizontal grain. The
// image holds `scale` pixels per unit of the drawing; the grain is a function
// of drawing units, so every scale shows the same board.
struct WoodStyle
{
    Colour dark{0xff3a1c0b};
    Colour mid{0xff7a3f1a};
    Colour light{0xffb06d34};
    float ringScale = 0.16f; // ring density across the grain
    float warp = 9.0f;       // how strongly the rings wander
    uint32_t seed = 1;
};
void fillWood(Image& image, Rectangle<int> area, const WoodStyle& style, int scale = 1);

// Where the centre of pixel p of an image with `scale` pixels per unit lies,
// in the units in which a 1x pixel's centre is its own index.
inline float unitsOfPixel(int p, int scale) noexcept
{
    return ((float)p + 0.5f) / (float)scale - 0.5f;
}

//==============================================================================
// Shapes and shading.
void softShadow(Graphics& g, const Path& shape, Colour colour, int radius, juce::Point<int> offset);
void innerShadow(Graphics& g, const Path& shape, Colour colour, int radius, juce::Point<int> offset);
void fillVertical(Graphics& g, const Path& shape, Colour top, Colour bottom, float y0, float y1);

// Brushed-metal texture: fine horizontal streaks, drawn over what is there.
void brushStreaks(Graphics& g, Rectangle<float> area, uint32_t seed, float strength);

//==============================================================================
// Lettering: the default typeface, bold, with some tracking.
juce::Font captionFont(float height, float tracking = 0.06f);
Path textPath(const juce::String& text, const juce::Font& font, Rectangle<float> area,
              juce::Justification justification);

enum class Relief
{
    embossed,
    engraved,
    glowing
};
void drawLettering(Graphics& g, const juce::String& text, const juce::Font& font, Rectangle<float> area,
                   juce::Justification justification, Colour ink, Relief relief);

//==============================================================================
// Supersampling: draw at factor times the size, then box-filter down.
Image downsample(const Image& big, int factor);

// Writes a PNG, returns false on failure.
bool writePng(const Image& image, const juce::File& file);

} // namespace artkit
