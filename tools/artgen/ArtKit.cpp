/*
 * Turns numbers into pictures: hashed lattice noise becomes wood grain, and paths become shadows,
 * streaks and lettering. Noise is built up in layers, with hashNoise feeding valueNoise,
 * valueNoise feeding fbm, and fillWood mixing several fbm fields into one brightness for each
 * pixel. The functions share no state, and what looks random comes from a seed argument, so the
 * same arguments give the same picture. The drawing helpers work in whatever units the caller's
 * Graphics transform sets, while fillWood and downsample touch pixels directly.
 */
#include "ArtKit.h"

#include <cmath>

namespace artkit
{
//==============================================================================
float hashNoise(int x, int y, uint32_t seed) noexcept
{
    // The casts wrap negative coordinates to large unsigned values, so lattice points left of or
    // above the origin hash like the others.
    uint32_t h = (uint32_t)x * 0x8da6b343u ^ (uint32_t)y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly, so the result can reach
    // 16777215/16777216 but not 1.
    return (float)(h >> 8) * (1.0f / 16777216.0f);
}

static float smooth(float t) noexcept
{
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring noise cells
    // join without a visible crease.
    return t * t * (3.0f - 2.0f * t);
}

float valueNoise(float x, float y, uint32_t seed) noexcept
{
    // Rounding down rather than towards zero keeps cells equal across the origin: x = -0.3 lies in
    // cell -1 at 0.7, not in cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = (int)fx, iy = (int)fy;
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
    const float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
    return juce::jmap(ty, juce::jmap(tx, a, b), juce::jmap(tx, c, d));
}

// Sums octaves that each have about twice the frequency and half the weight of the one before. At
// least one octave is needed, because the sum is divided by the total weight.
float fbm(float x, float y, uint32_t seed, int octaves) noexcept
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        // Another seed per octave gives each its own lattice. The step of 2.03 instead of 2 keeps
        // the lattices from lining up again at every second point.
        sum += amp * valueNoise(x, y, seed + (uint32_t)o * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, and dividing by that brings the result back
    // to the range of a single octave.
    return sum / norm;
}

//==============================================================================
static Colour mix3(const WoodStyle& s, float v)
{
    // fillWood's sum can leave 0..1, so it is clamped here. Then 0 is dark, 0.5 is mid and 1 is
    // light, and 0.25 lies halfway between dark and mid.
    v = juce::jlimit(0.0f, 1.0f, v);
    return v < 0.5f ? s.dark.interpolatedWith(s.mid, v * 2.0f) : s.mid.interpolatedWith(s.light, (v - 0.5f) * 2.0f);
}

void fillWood(Image& image, Rectangle<int> area, const WoodStyle& s, int scale)
{
    // Clipping first keeps the pixel access inside the image. From here px and py count from the
    // clipped corner, which is why the corner is added back before the noise is looked up.
    area = area.getIntersection(image.getBounds());
    Image::BitmapData data(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           Image::BitmapData::writeOnly);

    for (int py = 0; py < area.getHeight(); ++py)
    {
        for (int px = 0; px < area.getWidth(); ++px)
        {
            const float x = unitsOfPixel(px + area.getX(), scale);
            const float y = unitsOfPixel(py + area.getY(), scale);

            // The growth rings: nearly horizontal lines that wander slowly and
            // bunch together or spread apart along the board.
            const float wander = s.warp * (fbm(x * 0.0022f, y * 0.008f, s.seed, 4) - 0.5f) * 2.0f
                                 + 3.0f * (fbm(x * 0.012f, y * 0.035f, s.seed + 7u, 3) - 0.5f);
            // Density multiplies y as well as the wander, so its slow changes shift the rings more
            // the further down the board they lie.
            const float density = 0.75f + 0.5f * fbm(x * 0.0025f, y * 0.006f, s.seed + 5u, 2);
            // r counts rings, one per whole number. With ringScale 0.12 and a middling density of
            // 1 they lie about 8 units apart.
            const float r = (y + wander) * s.ringScale * density + 0.6f * std::sin(x * 0.004f + (float)s.seed);
            const float ring = 0.5f + 0.5f * std::sin(r * juce::MathConstants<float>::twoPi);
            const float lineStrength = 0.45f + 0.55f * fbm(x * 0.02f, y * 0.1f, s.seed + 3u, 2);
            // The eighth power leaves only the crests: a ring value of 0.9 still gives 0.43, but
            // 0.5 gives 0.004.
            const float late = std::pow(ring, 8.0f) * lineStrength; // dark late-wood lines
            const float early = std::pow(1.0f - ring, 2.0f);        // soft light bands

            // Fibres: long thin streaks along the grain.
            const float fibre = fbm(x * 0.04f, y * 0.9f, s.seed + 31u, 3);
            // The casts make cells two units wide and one high, and the threshold of 0.975 below
            // darkens about one cell in 40.
            const float pores = hashNoise((int)(x * 0.5f), (int)y, s.seed + 77u);

            // Broad figure: slow lighter and darker patches.
            const float figure = fbm(x * 0.005f, y * 0.018f, s.seed + 13u, 3);

            // Starts just above the mid colour. The terms together can run from about -0.3 to just
            // over 1, and mix3 clamps the excess.
            float v = 0.52f + 0.55f * (figure - 0.5f) + 0.14f * early - 0.36f * late + 0.20f * (fibre - 0.5f)
                      - (pores > 0.975f ? 0.10f : 0.0f);
            data.setPixelColour(px, py, mix3(s, v));
        }
    }
}

//==============================================================================
void softShadow(Graphics& g, const Path& shape, Colour colour, int radius, juce::Point<int> offset)
{
    // Draws only the blurred silhouette, so callers fill the shape itself afterwards.
    juce::DropShadow(colour, radius, offset).drawForPath(g, shape);
}

void innerShadow(Graphics& g, const Path& shape, Colour colour, int radius, juce::Point<int> offset)
{
    // A shadow cast by everything outside the shape, clipped to its inside.
    Graphics::ScopedSaveState save(g);
    g.reduceClipRegion(shape);
    Path outside;
    // The margin keeps the rectangle's own outer edge, with its blur, far from the shape: a radius
    // of 4 gives 20 units.
    outside.addRectangle(shape.getBounds().expanded((float)radius * 4.0f + 4.0f));
    outside.addPath(shape);
    // With the even-odd rule the shape becomes a hole in the rectangle, so the shadow falls
    // inwards from its edge.
    outside.setUsingNonZeroWinding(false);
    juce::DropShadow(colour, radius, offset).drawForPath(g, outside);
}

void fillVertical(Graphics& g, const Path& shape, Colour top, Colour bottom, float y0, float y1)
{
    // Both gradient points have x = 0, so only y matters. Above y0 and below y1 the end colours
    // carry on.
    g.setGradientFill(juce::ColourGradient(top, 0.0f, y0, bottom, 0.0f, y1, false));
    g.fillPath(shape);
}

void brushStreaks(Graphics& g, Rectangle<float> area, uint32_t seed, float strength)
{
    Graphics::ScopedSaveState save(g);
    // Streaks start inside the area but may run up to 48 units past their start, so they are
    // clipped. The clip is a rectangle, and callers with rounded shapes set their own clip first.
    g.reduceClipRegion(area.getSmallestIntegerContainer());
    Rng rng(seed);
    // One streak per 30 square units: a plate of 136 by 15 gets 68.
    const int count = (int)(area.getWidth() * area.getHeight() / 30.0f);
    for (int i = 0; i < count; ++i)
    {
        // Each streak takes five numbers in a fixed order: x, y, length, tone and opacity.
        // Changing the order or the number of draws changes every picture that uses this texture.
        const float x = area.getX() + rng.uniform() * area.getWidth();
        const float y = area.getY() + rng.uniform() * area.getHeight();
        const float len = 8.0f + rng.uniform() * 40.0f;
        const bool light = rng.uniform() > 0.5f;
        g.setColour(
            (light ? juce::Colours::white : juce::Colours::black).withAlpha(strength * (0.3f + 0.7f * rng.uniform())));
        g.fillRect(x, y, len, 0.6f);
    }
}

//==============================================================================
juce::Font captionFont(float height, float tracking)
{
    // Named, not the framework's default sans-serif: that one is the first
    // of a list of typefaces the machine happens to have (installing Wine
    // brings one that outranks the rest), and the pictures must come out
    // the same on every build machine. Debian always has this one.
    juce::Font f("DejaVu Sans", height, juce::Font::bold);
    // The tracking is a fraction of the font height, so it grows with the lettering.
    f.setExtraKerningFactor(tracking);
    return f;
}

Path textPath(const juce::String& text, const juce::Font& font, Rectangle<float> area,
              juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    // The baseline is put at y = 0, and adding the ascent below moves the top of the line box to
    // the top of the placed box.
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    Path p;
    glyphs.createPath(p);

    // Place by the font's line box so that captions of one row share a baseline.
    const float w = glyphs.getBoundingBox(0, -1, true).getWidth();
    const float h = font.getHeight();
    const auto box = justification.appliedToRectangle(Rectangle<float>(0.0f, 0.0f, w, h), area);
    p.applyTransform(juce::AffineTransform::translation(box.getX(), box.getY() + font.getAscent()));
    return p;
}

void drawLettering(Graphics& g, const juce::String& text, const juce::Font& font, Rectangle<float> area,
                   juce::Justification justification, Colour ink, Relief relief)
{
    const Path p = textPath(text, font, area, justification);

    switch (relief)
    {
    case Relief::embossed:
        // The order makes the letters stand up: shadow, then a dark copy one unit lower, then the
        // ink over both so that only the lower edge of the copy shows.
        softShadow(g, p, juce::Colours::black.withAlpha(0.75f), 2, {0, 1});
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.fillPath(p, juce::AffineTransform::translation(0.0f, 1.0f));
        g.setColour(ink);
        g.fillPath(p);
        {
            // A touch of light on the upper half of the letters.
            Graphics::ScopedSaveState save(g);
            g.reduceClipRegion(p);
            const auto b = p.getBounds();
            g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.25f), 0.0f, b.getY(),
                                                   juce::Colours::transparentWhite, 0.0f, b.getCentreY(), false));
            g.fillRect(b);
        }
        break;

    case Relief::engraved:
        // The reverse of embossing: a light copy peeks out below the ink, and a shadow falls
        // inside the letters.
        g.setColour(juce::Colours::white.withAlpha(0.18f));
        g.fillPath(p, juce::AffineTransform::translation(0.0f, 1.0f));
        g.setColour(ink);
        g.fillPath(p);
        innerShadow(g, p, juce::Colours::black.withAlpha(0.7f), 1, {0, 1});
        break;

    case Relief::glowing:
        // A wide faint halo and a narrow one add up, so the glow is strongest next to the letters.
        softShadow(g, p, ink.withAlpha(0.7f), 6, {0, 0});
        softShadow(g, p, ink.withAlpha(0.5f), 2, {0, 0});
        g.setColour(ink.brighter(0.35f));
        g.fillPath(p);
        break;
    }
}

//==============================================================================
Image downsample(const Image& big, int factor)
{
    // Whole-number division drops pixels at the right and bottom that do not fill a block.
    const int w = big.getWidth() / factor, h = big.getHeight() / factor;
    Image out(Image::ARGB, w, h, true);
    const Image::BitmapData src(big, Image::BitmapData::readOnly);
    Image::BitmapData dst(out, Image::BitmapData::writeOnly);
    const float norm = 1.0f / (float)(factor * factor);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Averaging premultiplied values weights colour by its opacity. One opaque white pixel
            // among three clear ones gives alpha 64 and red 64, which is still white, so edges get
            // no dark fringe.
            float a = 0, r = 0, gg = 0, b = 0; // premultiplied sums
            for (int sy = 0; sy < factor; ++sy)
            {
                for (int sx = 0; sx < factor; ++sx)
                {
                    // The pixels are read as PixelARGB, so the source image must be in ARGB
                    // format.
                    const auto* p =
                        reinterpret_cast<const juce::PixelARGB*>(src.getPixelPointer(x * factor + sx, y * factor + sy));
                    a += p->getAlpha();
                    r += p->getRed();
                    gg += p->getGreen();
                    b += p->getBlue();
                }
            }
            auto* q = reinterpret_cast<juce::PixelARGB*>(dst.getPixelPointer(x, y));
            q->setARGB((juce::uint8)juce::roundToInt(a * norm), (juce::uint8)juce::roundToInt(r * norm),
                       (juce::uint8)juce::roundToInt(gg * norm), (juce::uint8)juce::roundToInt(b * norm));
        }
    }
    return out;
}

bool writePng(const Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old picture must go first or the new
    // one would be written behind it.
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}

} // namespace artkit
