/*
 * Paints the pictures of a rotary speaker's front panel: a wooden cabinet, an about picture, an
 * icon, and strips holding the frames of knobs, buttons, a lever and a moving reflection. The
 * small widgets pass through renderSupersampled, which draws them enlarged and filters them down,
 * and stackFrames then piles the frames up for frameOf to cut out. The large pictures start with
 * fillWood writing pixels and are then painted over from back to front, so the order of the calls
 * decides what covers what. Coordinates are layout units, and a scale argument sets the pixels per
 * unit. Seeds are fixed, so repeated runs draw the same grain and streaks.
 */
#include "Artwork.h"
#include "ArtKit.h"

#include <cmath>

namespace artwork
{
using namespace artkit;
namespace Colours = juce::Colours;
using juce::Point;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr int ss = 4; // supersampling factor of the small widgets

Path roundRect(Rectangle<float> r, float corner)
{
    Path p;
    p.addRoundedRectangle(r, corner);
    return p;
}

Path circle(float cx, float cy, float r)
{
    Path p;
    p.addEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r);
    return p;
}

// A recess cut into the surface: shadowed inside, lit along its lower lip.
void drawRecess(Graphics& g, const Path& shape, Colour top, Colour bottom, float depth)
{
    const auto b = shape.getBounds();
    // Both offset copies go down before the fill, which covers all of them but a thin rim: light
    // one unit below the shape and dark 0.6 above it.
    g.setColour(Colours::white.withAlpha(0.10f));
    g.fillPath(shape, juce::AffineTransform::translation(0.0f, 1.0f));
    g.setColour(Colours::black.withAlpha(0.55f));
    g.fillPath(shape, juce::AffineTransform::translation(0.0f, -0.6f));
    fillVertical(g, shape, top, bottom, b.getY(), b.getBottom());
    // The depth sets both blur and drop: 4 gives a radius of 4 and an offset of 2, as 2.4 is
    // rounded. It must round to at least 1 to leave a radius to blur with.
    innerShadow(g, shape, Colours::black.withAlpha(0.9f), juce::roundToInt(depth), {0, juce::roundToInt(depth * 0.6f)});
}

// Piles the frames top to bottom, with index 0 uppermost, which is the order frameOf counts in. It
// needs at least one frame, and the first one's size is taken for all.
Image stackFrames(const juce::Array<Image>& frames)
{
    const int w = frames[0].getWidth(), h = frames[0].getHeight();
    Image strip(Image::ARGB, w, h * frames.size(), true);
    Graphics g(strip);
    for (int i = 0; i < frames.size(); ++i)
        g.drawImageAt(frames[i], 0, i * h);
    return strip;
}

// Draws a w x h layout-pixel picture at `scale` pixels per layout pixel.
template <typename DrawFn>
Image renderSupersampled(int w, int h, int scale, DrawFn&& draw)
{
    // At scale 2 a 10 by 10 picture is drawn on 80 by 80 pixels and comes back as 20 by 20.
    const int factor = ss * scale;
    Image big(Image::ARGB, w * factor, h * factor, true);
    {
        // The inner block ends the Graphics before downsample reads the pixels, so that the
        // drawing is complete by then.
        Graphics g(big);
        g.addTransform(juce::AffineTransform::scale((float)factor));
        draw(g);
    }
    // Reduces by ss alone, not by factor, so the pixels that scale asked for remain.
    return downsample(big, ss);
}

//==============================================================================
// Background pieces.
void drawCabinetShading(Graphics& g)
{
    using namespace layout;
    const float top = (float)barH, w = (float)windowW, h = (float)windowH;

    // Broad varnish sheen and a vignette towards the cabinet's edges.
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.07f), w * 0.5f, top + 40.0f,
                                           Colours::transparentWhite, w * 0.5f, top + 160.0f, false));
    g.fillRect(0.0f, top, w, h - top);

    // The radial gradient reaches from the middle of the wood to its top left corner. All four
    // corners are equally far away and get the full 0.45, while the middles of the sides get less.
    juce::ColourGradient vignette(Colours::transparentBlack, w * 0.5f, (top + h) * 0.5f,
                                  Colours::black.withAlpha(0.45f), 0.0f, top, true);
    g.setGradientFill(vignette);
    g.fillRect(0.0f, top, w, h - top);

    // Rounded-over edges of the front board.
    g.setGradientFill(juce::ColourGradient(Colours::black.withAlpha(0.55f), 0.0f, h, Colours::transparentBlack, 0.0f,
                                           h - 10.0f, false));
    // Fills only the strip that the gradient covers. The two side strips below work the same way,
    // 8 units wide, and darken the bottom corners a second time.
    g.fillRect(0.0f, h - 10.0f, w, 10.0f);
    g.setGradientFill(
        juce::ColourGradient(Colours::black.withAlpha(0.5f), 0.0f, 0.0f, Colours::transparentBlack, 8.0f, 0.0f, false));
    g.fillRect(0.0f, top, 8.0f, h - top);
    g.setGradientFill(juce::ColourGradient(Colours::black.withAlpha(0.5f), w, 0.0f, Colours::transparentBlack, w - 8.0f,
                                           0.0f, false));
    g.fillRect(w - 8.0f, top, 8.0f, h - top);
}

// Draws one opening between x0 and x1. stripY is the top row of the moving reflection, not the top
// of the opening, so the painted blade and the frames of makeLouvreStrip line up.
void drawLouvre(Graphics& g, float x0, float x1, int stripY)
{
    // The middle of the four-row reflection strip, on which the opening is centred.
    const float cy = (float)stripY + 2.0f;
    const float hh = (float)layout::louvreH * 0.5f;
    const auto area = Rectangle<float>(x0, cy - hh, x1 - x0, 2.0f * hh);
    // A corner radius of half the height gives the opening fully round ends.
    const Path slot = roundRect(area, hh);

    drawRecess(g, slot, Colour(0xff050302), Colour(0xff1a110b), 4.0f);

    Graphics::ScopedSaveState save(g);
    // The clip is set only after drawRecess, because the lit lip of the recess lies outside the
    // slot.
    g.reduceClipRegion(slot);

    // Grille cloth behind the blade.
    for (float x = x0; x < x1; x += 2.0f)
    {
        g.setColour(Colours::white.withAlpha(0.035f));
        g.fillRect(x, area.getY(), 0.7f, area.getHeight());
    }

    // The louvre blade, where the rotor's reflection runs.
    const auto blade = Rectangle<float>(x0 + 4.0f, (float)stripY - 0.5f, x1 - x0 - 8.0f, 5.0f);
    // The blade reaches half a unit beyond the reflection strip above and below. It is inset 4
    // units at each end, the same distance at which slotMask lets the reflection begin.
    const Path bladePath = roundRect(blade, 2.5f);
    softShadow(g, bladePath, Colours::black, 2, {0, 2});
    fillVertical(g, bladePath, Colour(0xff5a3a22), Colour(0xff1c110a), blade.getY(), blade.getBottom());
    g.setColour(Colours::white.withAlpha(0.16f));
    g.fillRect(blade.getX() + 3.0f, blade.getY() + 0.5f, blade.getWidth() - 6.0f, 0.8f);

    // The blade's ends disappear into the dark of the opening.
    juce::ColourGradient ends(Colour(0xff050302), x0, 0.0f, Colour(0xff050302), x1, 0.0f, false);
    // Stops are given as fractions of the width, so in an opening of 200 units the dark ends fade
    // out at 0.07 and 0.93. The opening must be wider than 28 units to keep the stops in order.
    ends.addColour(14.0 / (x1 - x0), Colour(0xff050302).withAlpha(0.0f));
    ends.addColour(1.0 - 14.0 / (x1 - x0), Colour(0xff050302).withAlpha(0.0f));
    g.setGradientFill(ends);
    g.fillRect(area);

    // Comes last so that the shadow of the upper edge falls on the blade and the cloth too.
    innerShadow(g, slot, Colours::black.withAlpha(0.8f), 3, {0, 2});
}

// Declared ahead because drawBadge uses it before its definition.
void drawScrew(Graphics& g, float cx, float cy, float angle);

// A routed groove framing a side panel of the cabinet front.
void drawGroove(Graphics& g, Rectangle<float> r)
{
    const Path groove = roundRect(r, 5.0f);
    g.setColour(Colours::white.withAlpha(0.14f));
    // The light line lies one unit lower and the dark one is stroked over it, so a bright lower
    // edge is left beside the groove.
    g.strokePath(groove, juce::PathStrokeType(1.0f), juce::AffineTransform::translation(0.0f, 1.0f));
    g.setColour(Colours::black.withAlpha(0.55f));
    g.strokePath(groove, juce::PathStrokeType(1.2f));
}

// A small brass plate with engraved lettering.
void drawBadge(Graphics& g, Rectangle<float> r, const juce::String& text)
{
    const Path shape = roundRect(r, 2.5f);
    softShadow(g, shape, Colours::black.withAlpha(0.8f), 3, {0, 2});
    juce::ColourGradient brass(Colour(0xffecd096), r.getX(), r.getY(), Colour(0xff7a5a26), r.getRight(), r.getBottom(),
                               false);
    brass.addColour(0.45, Colour(0xffc49a52));
    g.setGradientFill(brass);
    g.fillPath(shape);
    {
        Graphics::ScopedSaveState save(g);
        // brushStreaks clips to a rectangle only, so the rounded corners need this clip. The block
        // lifts it again before the outline, half of which lies outside the shape.
        g.reduceClipRegion(shape);
        brushStreaks(g, r, 909u, 0.08f);
    }
    g.setColour(Colour(0xff3a2608));
    g.strokePath(shape, juce::PathStrokeType(0.6f));
    // The 10 units cut from each side keep the text clear of the screws. A plate 15 high loses 3
    // at the top, which starts the line box 4.5 above the plate's middle.
    drawLettering(g, text, captionFont(7.0f, 0.2f), r.reduced(10.0f, 0.0f).withTrimmedTop(r.getHeight() * 0.5f - 4.5f),
                  juce::Justification::centredTop, Colour(0xff2a1a06), Relief::engraved);
    drawScrew(g, r.getX() + 5.0f, r.getCentreY(), 0.7f);
    drawScrew(g, r.getRight() - 5.0f, r.getCentreY(), 2.0f);
}

// The angle is in radians and turns only the slot. The lighting of the head stays fixed, so screws
// at different angles still look lit from the same side.
void drawScrew(Graphics& g, float cx, float cy, float angle)
{
    const Path head = circle(cx, cy, 2.6f);
    softShadow(g, head, Colours::black.withAlpha(0.8f), 2, {0, 1});
    g.setGradientFill(juce::ColourGradient(Colour(0xffe6cf98), cx - 1.5f, cy - 2.0f, Colour(0xff6a4c20), cx + 1.5f,
                                           cy + 2.5f, false));
    g.fillPath(head);
    g.setColour(Colour(0xff2a1c0a));
    // A half length of 2.2 keeps the slot inside the head's radius of 2.6.
    const float dx = std::cos(angle) * 2.2f, dy = std::sin(angle) * 2.2f;
    g.drawLine(cx - dx, cy - dy, cx + dx, cy + dy, 0.8f);
}

void drawPlate(Graphics& g)
{
    using namespace layout;
    const auto area = plate.toFloat();
    const Path shape = roundRect(area, 6.0f);

    // The shadow has to come before the plate's fill, and everything after it lies on the plate.
    softShadow(g, shape, Colours::black.withAlpha(0.85f), 8, {0, 3});
    fillVertical(g, shape, palette::plateTop, palette::plateBottom, area.getY(), area.getBottom());
    {
        Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(shape);
        brushStreaks(g, area, 4242u, 0.035f);
    }
    // Bevel: lit upper edge, dark outline, thin gold inlay.
    g.setColour(Colours::black.withAlpha(0.9f));
    g.strokePath(shape, juce::PathStrokeType(1.0f));
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.22f), 0.0f, area.getY(),
                                           Colours::transparentWhite, 0.0f, area.getY() + 30.0f, false));
    // Corner radii shrink as the outlines move inwards, from 6 to 5 to 3, so that the curves look
    // nested.
    g.strokePath(roundRect(area.reduced(1.0f), 5.0f), juce::PathStrokeType(1.0f));
    g.setColour(palette::gold.withAlpha(0.35f));
    g.strokePath(roundRect(area.reduced(5.5f), 3.0f), juce::PathStrokeType(0.8f));

    drawScrew(g, area.getX() + 10.5f, area.getY() + 10.5f, 0.4f);
    drawScrew(g, area.getRight() - 10.5f, area.getY() + 10.5f, 1.3f);
    drawScrew(g, area.getX() + 10.5f, area.getBottom() - 10.5f, 2.2f);
    drawScrew(g, area.getRight() - 10.5f, area.getBottom() - 10.5f, 0.9f);

    // Knob seats with their scales and captions.
    const char* captions[3] = {"VOLUME", "DRIVE", "REVERB"};
    for (int i = 0; i < 3; ++i)
    {
        // knobX and knobY give the top left corner of the knob picture, and half its size leads to
        // the centre that the seat, dots and caption share.
        const float cx = (float)knobX[i] + knobSize * 0.5f, cy = (float)knobY + knobSize * 0.5f;
        g.setGradientFill(juce::ColourGradient(Colours::black.withAlpha(0.75f), cx, cy + 1.0f,
                                               Colours::transparentBlack, cx + 17.5f, cy + 1.0f, true));
        // The circle is centred one unit below the knob's centre, like its gradient, so the seat
        // looks shaded from above.
        g.fillEllipse(cx - 18.0f, cy - 17.0f, 36.0f, 36.0f);

        for (int t = 0; t <= 10; ++t)
        {
            // The angle runs clockwise from the top, as x uses the sine and y the negative cosine.
            // Dot 0 is at -135 degrees, dot 5 at the top and dot 10 at 135, the same range that
            // makeKnobStrip gives the pointer.
            const float a = (-135.0f + 27.0f * (float)t) * pi / 180.0f;
            const float r = 19.5f;
            // The two ends and the middle get larger, brighter dots than the other eight.
            const float dot = (t == 0 || t == 10 || t == 5) ? 1.15f : 0.8f;
            g.setColour(palette::ivory.withAlpha(t == 0 || t == 10 || t == 5 ? 0.9f : 0.6f));
            g.fillEllipse(cx + r * std::sin(a) - dot, cy - r * std::cos(a) - dot, 2.0f * dot, 2.0f * dot);
        }

        // The row at 129 is a fixed number, not worked out from knobY, so moving the knobs means
        // moving the captions by hand.
        drawLettering(g, captions[i], captionFont(9.5f, 0.08f), {cx - 26.0f, 129.0f, 52.0f, 12.0f},
                      juce::Justification::centredTop, palette::ivory, Relief::embossed);
    }

    // Divider and the speed selector's heading and positions.
    const float dy = 150.5f;
    juce::ColourGradient rule(palette::gold.withAlpha(0.0f), area.getX() + 14.0f, 0.0f, palette::gold.withAlpha(0.0f),
                              area.getRight() - 14.0f, 0.0f, false);
    // Only the middle stop is visible gold, so the line fades out towards both ends.
    rule.addColour(0.5, palette::gold.withAlpha(0.55f));
    g.setGradientFill(rule);
    g.fillRect(area.getX() + 14.0f, dy, area.getWidth() - 28.0f, 0.8f);
    g.setColour(Colours::black.withAlpha(0.6f));
    // A dark line directly under the gold one makes it look raised.
    g.fillRect(area.getX() + 14.0f, dy + 0.8f, area.getWidth() - 28.0f, 0.8f);

    drawLettering(g, "ROTOR SPEED", captionFont(7.5f, 0.25f), {area.getX(), 158.0f, area.getWidth(), 10.0f},
                  juce::Justification::centredTop, palette::gold, Relief::embossed);

    const char* positions[3] = {"SLOW", "STOP", "FAST"};
    for (int i = 0; i < 3; ++i)
    {
        // leverX counts from the left edge of the switch picture, so the switch's own position is
        // added. drawLever uses the same values inside its picture, which keeps the words under
        // the lever's positions.
        const float cx = (float)(speedSwitch.getX() + leverX[i]);
        drawLettering(g, positions[i], captionFont(8.5f, 0.08f),
                      {cx - 22.0f, (float)speedSwitch.getY() + 29.0f, 44.0f, 10.0f}, juce::Justification::centredTop,
                      palette::ivory, Relief::embossed);
    }
}

void drawTray(Graphics& g, Rectangle<float> r)
{
    const Path tray = roundRect(r, 6.0f);
    drawRecess(g, tray, Colour(0xff060505), Colour(0xff141210), 4.0f);
    g.setColour(Colours::black);
    g.strokePath(tray, juce::PathStrokeType(0.8f));
}

void drawTopBar(Graphics& g)
{
    using namespace layout;
    const float w = (float)windowW, h = (float)barH;

    g.setGradientFill(juce::ColourGradient(palette::barTop, 0.0f, 0.0f, palette::barBottom, 0.0f, h, false));
    g.fillRect(0.0f, 0.0f, w, h);
    // Drawn before the trim, the lettering and the display, so that the streaks show only in the
    // bar's own surface.
    brushStreaks(g, {0.0f, 0.0f, w, h}, 777u, 0.03f);
    g.setColour(Colours::white.withAlpha(0.10f));
    g.fillRect(0.0f, 0.0f, w, 1.0f);

    // Brass trim along the bar's lower edge and its shadow on the wood.
    g.setGradientFill(juce::ColourGradient(Colours::black.withAlpha(0.7f), 0.0f, h, Colours::transparentBlack, 0.0f,
                                           h + 10.0f, false));
    // This shadow lies below the bar's edge, on the wood, so the wood must already be painted.
    g.fillRect(0.0f, h, w, 10.0f);
    juce::ColourGradient brass(Colour(0xffe9c987), 0.0f, h - 3.0f, Colour(0xff5e4116), 0.0f, h, false);
    brass.addColour(0.4, Colour(0xffb48a45));
    g.setGradientFill(brass);
    // The trim takes the last 3 units of the bar, and the dark line drawn next sits directly above
    // it.
    g.fillRect(0.0f, h - 3.0f, w, 3.0f);
    g.setColour(Colours::black.withAlpha(0.8f));
    g.fillRect(0.0f, h - 4.0f, w, 1.0f);

    // Name plate.
    const auto nameFont = captionFont(27.0f, 0.02f);
    // The second word starts where the first ends, so its measured width is needed. Measuring with
    // nameFont itself includes the tracking.
    const float zelW = nameFont.getStringWidthFloat("Zel");
    drawLettering(g, "Zel", nameFont, {20.0f, 6.0f, 200.0f, 30.0f}, juce::Justification::topLeft, palette::ivory,
                  Relief::embossed);
    drawLettering(g, "Rotary", nameFont, {20.0f + zelW + 1.0f, 6.0f, 200.0f, 30.0f}, juce::Justification::topLeft,
                  palette::gold, Relief::embossed);
    drawLettering(g, "ROTARY SPEAKER SIMULATOR", captionFont(7.5f, 0.32f), {21.0f, 38.0f, 240.0f, 10.0f},
                  juce::Justification::topLeft, palette::gold.withAlpha(0.8f), Relief::engraved);

    // Program display window.
    const auto bezel = Rectangle<float>(262.0f, 8.0f, 156.0f, 40.0f);
    const Path bezelPath = roundRect(bezel, 5.0f);
    g.setColour(Colours::white.withAlpha(0.08f));
    // Peeks out one unit below the bezel as a light edge once the bezel itself is filled.
    g.fillPath(bezelPath, juce::AffineTransform::translation(0.0f, 1.0f));
    fillVertical(g, bezelPath, Colour(0xff34312e), Colour(0xff0c0b0a), bezel.getY(), bezel.getBottom());
    g.setColour(Colours::black);
    g.strokePath(bezelPath, juce::PathStrokeType(0.8f));

    // Leaves a frame of 3.5 units, so the glass measures 149 by 33.
    const auto glass = bezel.reduced(3.5f);
    const Path glassPath = roundRect(glass, 3.0f);
    fillVertical(g, glassPath, Colour(0xff1a1d09), Colour(0xff0b0c04), glass.getY(), glass.getBottom());
    {
        Graphics::ScopedSaveState save(g);
        // The glow, lines and gloss that follow are plain rectangles, and this clip gives them the
        // glass's rounded corners.
        g.reduceClipRegion(glassPath);
        // The glow's radius ends 10 units outside the glass. At the left and right edges about an
        // eighth of its strength is left, so no border of the glow can be seen.
        g.setGradientFill(juce::ColourGradient(palette::displayInk.withAlpha(0.22f), glass.getCentreX(),
                                               glass.getCentreY(), palette::displayInk.withAlpha(0.0f),
                                               glass.getX() - 10.0f, glass.getCentreY(), true));
        g.fillRect(glass);
        // One dark row in every two units, like the lines of a screen.
        for (float y = glass.getY(); y < glass.getBottom(); y += 2.0f)
        {
            g.setColour(Colours::black.withAlpha(0.16f));
            g.fillRect(glass.getX(), y, glass.getWidth(), 1.0f);
        }
        g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.08f), 0.0f, glass.getY(),
                                               Colours::transparentWhite, 0.0f, glass.getCentreY(), false));
        // The gloss fades to nothing at the middle, so only the upper half needs filling.
        g.fillRect(glass.withHeight(glass.getHeight() * 0.5f));
    }
    // Drawn over the glow and gloss so that the bezel seems to stand above the glass.
    innerShadow(g, glassPath, Colours::black, 4, {0, 2});

    drawTray(g, {421.0f, 3.0f, 52.0f, 50.0f});
    drawTray(g, {479.0f, 6.0f, 187.0f, 43.0f});
}

//==============================================================================
// Knob: bakelite skirt with knurled rim and pointer, turned-aluminium cap.
void drawKnob(Graphics& g, float phi)
{
    // The picture is drawn around the point 16, 16. phi is in radians, clockwise from straight up,
    // and the helper below gives the point at a distance r in that direction.
    const float c = 16.0f;
    const auto at = [c, phi](float r) { return Point<float>(c + r * std::sin(phi), c - r * std::cos(phi)); };

    const Path skirt = circle(c, c, 14.2f);
    softShadow(g, skirt, Colours::black.withAlpha(0.9f), 8, {0, 5});
    // The light on the skirt does not depend on phi, so only the ridges, the pointer and the cap's
    // line move between frames.
    fillVertical(g, skirt, Colour(0xff46423e), Colour(0xff0c0b0a), c - 14.0f, c + 14.0f);

    // Knurls turn with the knob; the light stays put.
    for (int i = 0; i < 48; ++i)
    {
        const float a = phi + (float)i * 2.0f * pi / 48.0f;
        // The brightness depends on where a ridge stands, not on its number: 0.27 at the top,
        // falling to 0.05 at the sides and staying there below.
        const float lit = std::max(0.0f, std::cos(a));
        const Point<float> p0(c + 12.4f * std::sin(a), c - 12.4f * std::cos(a));
        const Point<float> p1(c + 14.0f * std::sin(a), c - 14.0f * std::cos(a));
        g.setColour(Colours::white.withAlpha(0.05f + 0.22f * lit));
        g.drawLine({p0, p1}, 0.35f);
    }
    // The gradient is spent at the centre's height, so only the upper half of the rim is lit.
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.35f), 0.0f, c - 14.0f, Colours::transparentWhite,
                                           0.0f, c, false));
    g.strokePath(circle(c, c, 13.9f), juce::PathStrokeType(0.4f));

    // Pointer on the skirt.
    {
        Path line;
        line.startNewSubPath(at(10.9f));
        line.lineTo(at(13.6f));
        Path stroke;
        // Turns the line into a filled outline with round ends. The groove on the cap is made the
        // same way, since its outline is needed twice.
        juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath(stroke, line);
        g.setColour(palette::ivory);
        g.fillPath(stroke);
    }

    // Cap.
    const float rc = 10.2f;
    const Path cap = circle(c, c, rc);
    // The cap's shadow falls on the skirt, so the skirt and its ridges must be finished first.
    softShadow(g, cap, Colours::black.withAlpha(0.8f), 5, {0, 3});
    g.setGradientFill(
        juce::ColourGradient(Colour(0xfff2f1ee), c - 6.0f, c - 8.0f, Colour(0xff6c6b68), c + 6.0f, c + 9.0f, false));
    g.fillPath(cap);
    {
        Graphics::ScopedSaveState save(g);
        // The wedges reach past the rim, to 1.2 times the cap's radius, and this clip trims them
        // to a true circle.
        g.reduceClipRegion(cap);
        // Anisotropic sheen of a turned surface.
        const int wedges = 144;
        for (int i = 0; i < wedges; ++i)
        {
            const float a0 = (float)i * 2.0f * pi / (float)wedges;
            // Each wedge covers 2.5 degrees plus 0.01 radian of overlap, which hides the seams
            // between neighbours.
            const float a1 = a0 + 2.0f * pi / (float)wedges + 0.01f;
            // Twice the angle gives two bright directions opposite each other, at about 20 and 200
            // degrees, with dark ones at right angles to them.
            const float s = std::cos(2.0f * (a0 - 0.35f));
            Path w;
            w.startNewSubPath(c, c);
            w.lineTo(c + rc * 1.2f * std::sin(a0), c - rc * 1.2f * std::cos(a0));
            w.lineTo(c + rc * 1.2f * std::sin(a1), c - rc * 1.2f * std::cos(a1));
            w.closeSubPath();
            // Squaring s brings both tones to zero where the sign changes, so light passes into
            // dark without an edge.
            g.setColour(s > 0 ? Colours::white.withAlpha(0.28f * s * s) : Colours::black.withAlpha(0.14f * s * s));
            g.fillPath(w);
        }
        // A fixed seed inside the function gives every frame the same rings. Otherwise the cap
        // would flicker as the knob turns.
        Rng rng(99u);
        for (float r = 0.6f; r < rc; r += 0.35f)
        {
            const bool light = rng.uniform() > 0.5f;
            g.setColour((light ? Colours::white : Colours::black).withAlpha(0.04f + 0.05f * rng.uniform()));
            g.drawEllipse(c - r, c - r, 2.0f * r, 2.0f * r, 0.12f);
        }
    }
    g.setColour(Colours::black.withAlpha(0.6f));
    g.strokePath(cap, juce::PathStrokeType(0.3f));
    // Fades out just below the centre, so the rim of the cap catches light only from above.
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.7f), 0.0f, c - rc, Colours::transparentWhite,
                                           0.0f, c + 2.0f, false));
    g.strokePath(circle(c, c, rc - 0.5f), juce::PathStrokeType(0.35f));

    // Engraved line on the cap.
    {
        Path line;
        line.startNewSubPath(at(3.2f));
        line.lineTo(at(9.0f));
        Path stroke;
        juce::PathStrokeType(1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath(stroke, line);
        g.setColour(Colours::white.withAlpha(0.5f));
        // The light copy is moved straight down whatever the angle is, since the light does not
        // turn with the knob. The dark line then covers most of it.
        g.fillPath(stroke, juce::AffineTransform::translation(0.0f, 0.3f));
        g.setColour(Colour(0xff1e1d1c));
        g.fillPath(stroke);
    }
}

//==============================================================================
// Buttons of the top bar.
void drawButtonFace(Graphics& g, Rectangle<float> body, bool down)
{
    // A raised button throws a wide shadow 6 units down, and a pressed one keeps only a narrow rim
    // of dark, as if it sat on the panel.
    const Path shape = roundRect(body, 4.0f);
    if (down)
        softShadow(g, shape, Colours::black.withAlpha(0.9f), 2, {0, 0});
    else
        softShadow(g, shape, Colours::black.withAlpha(0.95f), 6, {0, 6});

    g.setColour(Colours::black);
    // The outline is a slightly larger black shape under the body, so it adds 0.7 units outside
    // and takes nothing from the face.
    g.fillPath(roundRect(body.expanded(0.7f), 4.5f));
    fillVertical(g, shape, down ? Colour(0xff2a2826) : Colour(0xff524d48),
                 down ? Colour(0xff1a1816) : Colour(0xff1e1c1a), body.getY(), body.getBottom());

    // Slightly dished face.
    const auto face = body.reduced(2.2f);
    const Path facePath = roundRect(face, 2.8f);
    // On a raised button this gradient runs from dark to light, against the body's light to dark,
    // and that reversal makes the face look hollow.
    fillVertical(g, facePath, down ? Colour(0xff1e1c1a) : Colour(0xff2e2b28),
                 down ? Colour(0xff2a2725) : Colour(0xff403c38), face.getY(), face.getBottom());
    // Streaks are placed relative to the face, so the texture moves with the button when it goes
    // down.
    brushStreaks(g, face, 31u, 0.03f);

    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(down ? 0.08f : 0.30f), 0.0f, body.getY(),
                                           Colours::transparentWhite, 0.0f, body.getCentreY(), false));
    g.strokePath(roundRect(body.reduced(0.5f), 3.5f), juce::PathStrokeType(0.6f));
    if (down)
        innerShadow(g, facePath, Colours::black.withAlpha(0.8f), 3, {0, 2});
}

// Frame 1 is the pressed picture and other values give the raised one.
void drawButton(Graphics& g, ButtonKind kind, int frame)
{
    const bool down = frame == 1;
    // The body moves one unit down when pressed. The lamp and the caption are measured from it, so
    // they move along.
    const auto body = Rectangle<float>(3.0f, 3.0f, 53.0f, 28.0f).translated(0.0f, down ? 1.0f : 0.0f);
    drawButtonFace(g, body, down);

    const char* text = kind == ButtonKind::edit ? "EDIT" : kind == ButtonKind::bypass ? "BYPASS" : "HELP";
    // Only BYPASS has a lit state, and it is the pressed frame: lamp and glowing caption appear
    // together.
    const bool lit = kind == ButtonKind::bypass && down;

    // Indicator bar above the caption: a lamp on BYPASS, a gold inlay elsewhere.
    const auto lamp = Rectangle<float>(body.getCentreX() - 8.0f, body.getY() + 4.5f, 16.0f, 2.4f);
    const Path lampPath = roundRect(lamp, 1.2f);
    if (kind == ButtonKind::bypass)
    {
        if (lit)
        {
            // The red halo goes under the lamp, so the bright bar stays crisp.
            softShadow(g, lampPath, Colour(0xffff3a1a), 5, {0, 0});
            fillVertical(g, lampPath, Colour(0xffffd0a0), Colour(0xffff4020), lamp.getY(), lamp.getBottom());
        }
        else
        {
            fillVertical(g, lampPath, Colour(0xff3a0d08), Colour(0xff1c0604), lamp.getY(), lamp.getBottom());
            g.setColour(Colours::white.withAlpha(0.12f));
            g.fillRect(lamp.reduced(2.0f, 0.7f).withHeight(0.5f));
        }
    }
    else
    {
        g.setColour(palette::gold.withAlpha(down ? 0.35f : 0.55f));
        // The inlay is smaller than the lamp, 12 by 1.2 against 16 by 2.4, but keeps its centre,
        // so captions sit alike on all buttons.
        g.fillPath(roundRect(lamp.withSizeKeepingCentre(12.0f, 1.2f), 0.6f));
    }

    // Starts below the lamp, which ends 6.9 units from the top of the body.
    const auto textArea = Rectangle<float>(body.getX(), body.getY() + 10.0f, body.getWidth(), 12.0f);
    const auto font = captionFont(10.5f, 0.08f);
    if (lit)
        drawLettering(g, text, font, textArea, juce::Justification::centredTop, Colour(0xffffc890), Relief::glowing);
    else
        drawLettering(g, text, font, textArea, juce::Justification::centredTop,
                      down ? palette::ivory.darker(0.25f) : palette::ivory, Relief::embossed);
}

// As in drawButton, frame 1 is pressed and moves everything by one unit, because the triangle is
// placed from the body.
void drawArrow(Graphics& g, bool up, int frame)
{
    const bool down = frame == 1;
    const auto body = Rectangle<float>(4.0f, 2.0f, 38.0f, 19.0f).translated(0.0f, down ? 1.0f : 0.0f);
    drawButtonFace(g, body, down);

    // The triangle spans 3 units to its base and 3.5 to its tip from this point, and the two
    // directions mirror each other about it.
    const float cx = body.getCentreX(), cy = body.getCentreY() + 0.3f;
    Path tri;
    if (up)
        tri.addTriangle(cx - 6.5f, cy + 3.0f, cx + 6.5f, cy + 3.0f, cx, cy - 3.5f);
    else
        tri.addTriangle(cx - 6.5f, cy - 3.0f, cx + 6.5f, cy - 3.0f, cx, cy + 3.5f);
    // Rounding comes first so that the shadow, fill and gloss all follow the same outline.
    tri = tri.createPathWithRoundedCorners(1.0f);
    softShadow(g, tri, Colours::black, 2, {0, 1});
    g.setColour(down ? palette::gold.darker(0.2f) : palette::gold);
    g.fillPath(tri);
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.45f), 0.0f, cy - 3.5f, Colours::transparentWhite,
                                           0.0f, cy + 1.0f, false));
    g.fillPath(tri);
}

//==============================================================================
// Three-position lever on a brushed plate.
void drawLever(Graphics& g, int position)
{
    using namespace layout;
    // All coordinates here belong to the switch's own picture, which is also where leverX and
    // leverY are measured.
    const auto plateArea = Rectangle<float>(5.0f, 3.0f, 110.0f, 20.0f);
    const Path plateShape = roundRect(plateArea, 6.0f);
    softShadow(g, plateShape, Colours::black.withAlpha(0.9f), 5, {0, 3});
    fillVertical(g, plateShape, Colour(0xffd9d6d0), Colour(0xff85817a), plateArea.getY(), plateArea.getBottom());
    {
        Graphics::ScopedSaveState save(g);
        // Keeps the streaks off the rounded corners and is lifted again before the outline is
        // stroked.
        g.reduceClipRegion(plateShape);
        brushStreaks(g, plateArea, 55u, 0.10f);
    }
    g.setColour(Colours::black.withAlpha(0.7f));
    g.strokePath(plateShape, juce::PathStrokeType(0.6f));
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.8f), 0.0f, plateArea.getY(),
                                           Colours::transparentWhite, 0.0f, plateArea.getCentreY(), false));
    g.strokePath(roundRect(plateArea.reduced(0.6f), 5.4f), juce::PathStrokeType(0.5f));

    // Detent marks.
    for (int i = 0; i < 3; ++i)
    {
        g.setColour(Colour(0xff2a2826).withAlpha(0.8f));
        // The marks stand at the same leverX values that place the handle, so it always rests over
        // one of them.
        g.fillRect((float)leverX[i] - 0.5f, plateArea.getBottom() - 3.4f, 1.0f, 2.2f);
    }

    const auto slot = Rectangle<float>(14.0f, (float)leverY - 4.0f, 92.0f, 8.0f);
    const Path slotShape = roundRect(slot, 4.0f);
    g.setColour(Colours::white.withAlpha(0.5f));
    // Leaves a light lower lip of 0.6 units once the slot is filled.
    g.fillPath(slotShape, juce::AffineTransform::translation(0.0f, 0.6f));
    fillVertical(g, slotShape, Colour(0xff050404), Colour(0xff2a2725), slot.getY(), slot.getBottom());
    innerShadow(g, slotShape, Colours::black, 3, {0, 2});

    // The handle, leaning a little towards the side it is thrown to.
    const float x = (float)leverX[position];
    // Gives -1.2 on the left, 0 in the middle and 1.2 on the right. Only the handle is moved by
    // it, while the stub it grows from stays at the rest point.
    const float lean = (float)(position - 1) * 1.2f;
    g.setColour(Colour(0xff0a0908));
    g.fillEllipse(x - 3.0f, (float)leverY - 2.5f, 6.0f, 5.0f);

    const auto handle = Rectangle<float>(x - 8.5f + lean, 0.8f, 17.0f, 23.5f);
    const Path handleShape = roundRect(handle, 5.0f);
    // The shadow goes against the lean: thrown right, -2.4 is rounded to a shift of 2 units to the
    // left.
    softShadow(g, handleShape, Colours::black.withAlpha(0.95f), 6, {juce::roundToInt(-lean * 2.0f), 4});
    fillVertical(g, handleShape, Colour(0xff4a4540), Colour(0xff0d0c0b), handle.getY(), handle.getBottom());
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.30f), handle.getX(), 0.0f,
                                           Colours::transparentWhite, handle.getCentreX(), 0.0f, false));
    g.fillPath(handleShape);
    g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.45f), 0.0f, handle.getY(),
                                           Colours::transparentWhite, 0.0f, handle.getY() + 8.0f, false));
    g.strokePath(roundRect(handle.reduced(0.5f), 4.5f), juce::PathStrokeType(0.6f));
    g.setColour(Colours::black);
    g.strokePath(handleShape, juce::PathStrokeType(0.5f));

    // Grip ridges and the ivory index line.
    for (int i = -2; i <= 2; ++i)
    {
        // The middle place stays free for the index line, leaving ridges at 3 and 6 units on
        // either side.
        if (i == 0)
            continue;
        const float gx = handle.getCentreX() + (float)i * 3.0f;
        g.setColour(Colours::black.withAlpha(0.6f));
        g.fillRect(gx - 0.4f, handle.getY() + 5.0f, 0.6f, handle.getHeight() - 10.0f);
        g.setColour(Colours::white.withAlpha(0.12f));
        // The light line begins where the dark one ends, and the pair reads as a single cut.
        g.fillRect(gx + 0.2f, handle.getY() + 5.0f, 0.5f, handle.getHeight() - 10.0f);
    }
    g.setColour(palette::ivory);
    g.fillRoundedRectangle(handle.getCentreX() - 0.8f, handle.getY() + 3.5f, 1.6f, handle.getHeight() - 7.0f, 0.8f);
}

//==============================================================================
// About picture pieces.
void drawEmblem(Graphics& g, float cx, float cy, float r)
{
    // Rings, arcs and the length of the horn follow r, but the rim width, the height of the bells
    // and the hub are fixed. So r must be well above 6, and a much smaller emblem would need other
    // proportions.
    const Path disc = circle(cx, cy, r);
    softShadow(g, disc, Colours::black, 10, {0, 4});
    juce::ColourGradient brass(Colour(0xfff0d79c), cx - r * 0.6f, cy - r, Colour(0xff5a3d14), cx + r * 0.6f, cy + r,
                               false);
    brass.addColour(0.5, Colour(0xffb58b45));
    g.setGradientFill(brass);
    g.fillPath(disc);

    // The brass rim is 6 units wide at any size: a radius of 46 leaves 40 inside, and 64 leaves
    // 58.
    const float ri = r - 6.0f;
    const Path inner = circle(cx, cy, ri);
    fillVertical(g, inner, Colour(0xff0c0a09), Colour(0xff26211c), cy - ri, cy + ri);
    innerShadow(g, inner, Colours::black, 5, {0, 3});

    // A turning horn with its two bells and the sweep of its rotation.
    Graphics::ScopedSaveState save(g);
    // This clip lasts to the end of the function, so the shadows of the bells and the hub stay off
    // the brass rim.
    g.reduceClipRegion(inner);
    for (int i = 0; i < 5; ++i)
    {
        Path arc;
        // The radii run from 0.55 to 0.91 of the inner disc and are squashed to 0.42 in height,
        // like circles seen at a slant. The outer ones are drawn stronger.
        const float rr = ri * (0.55f + 0.09f * (float)i);
        arc.addCentredArc(cx, cy, rr, rr * 0.42f, 0.0f, -1.9f, 1.9f, true);
        g.setColour(palette::gold.withAlpha(0.10f + 0.06f * (float)i));
        g.strokePath(arc, juce::PathStrokeType(1.2f));
    }
    // Runs for -1 and 1 only, and multiplying the x distances by it mirrors the same bell.
    for (int side = -1; side <= 1; side += 2)
    {
        Path bell;
        const float s = (float)side;
        const float mouthX = cx + s * ri * 0.80f;
        bell.startNewSubPath(cx, cy - 2.0f);
        // The tube widens slowly to 40 percent of the radius, then curves out to a mouth 24 high
        // at 80 percent. The lower side repeats the points in reverse order.
        bell.lineTo(cx + s * ri * 0.40f, cy - 2.6f);
        bell.quadraticTo(cx + s * ri * 0.68f, cy - 4.0f, mouthX, cy - 12.0f);
        bell.lineTo(mouthX, cy + 12.0f);
        bell.quadraticTo(cx + s * ri * 0.68f, cy + 4.0f, cx + s * ri * 0.40f, cy + 2.6f);
        bell.lineTo(cx, cy + 2.0f);
        bell.closeSubPath();
        softShadow(g, bell, Colours::black, 4, {0, 3});
        g.setGradientFill(
            juce::ColourGradient(Colour(0xfff4f0e8), cx, cy - 10.0f, Colour(0xff5e5a54), cx, cy + 11.0f, false));
        g.fillPath(bell);
        g.setColour(Colours::black.withAlpha(0.6f));
        g.strokePath(bell, juce::PathStrokeType(0.8f));

        // The open mouth, seen a little from the side.
        g.setGradientFill(juce::ColourGradient(Colour(0xff050403), mouthX, cy - 12.0f, Colour(0xff2a2520), mouthX,
                                               cy + 12.0f, false));
        // The ellipse has the same height as the mouth and is centred on its edge, so it covers
        // the straight line where the bell's outline ends.
        g.fillEllipse(mouthX - 3.0f, cy - 12.0f, 6.0f, 24.0f);
        g.setColour(Colour(0xffd8d2c6));
        g.drawEllipse(mouthX - 3.0f, cy - 12.0f, 6.0f, 24.0f, 1.0f);
    }
    // Drawn last because it hides the joint where the two bells meet.
    const Path hub = circle(cx, cy, 6.0f);
    g.setGradientFill(
        juce::ColourGradient(palette::gold, cx - 3.0f, cy - 4.0f, palette::goldDark, cx + 3.0f, cy + 4.0f, false));
    g.fillPath(hub);
    g.setColour(Colours::black.withAlpha(0.7f));
    g.strokePath(hub, juce::PathStrokeType(0.8f));
}
} // namespace

//==============================================================================
Image frameOf(const Image& strip, int numFrames, int index)
{
    // The division must come out whole for the frames to line up, as it does for strips built here
    // when numFrames matches. With 3 frames, index 2 starts at two thirds of the height.
    const int h = strip.getHeight() / numFrames;
    // The result refers to the strip's own pixels instead of copying them, so drawing into it
    // would change the strip.
    return strip.getClippedImage({0, index * h, strip.getWidth(), h});
}

// Builds the panel from back to front. The wood is written straight into the pixels, and
// everything else is drawn over it through a scaled Graphics.
Image makeBackground(int scale)
{
    using namespace layout;
    Image img(Image::ARGB, windowW * scale, windowH * scale, true);
    WoodStyle wood;
    wood.seed = 11u;
    wood.warp = 18.0f;
    wood.ringScale = 0.12f;
    // The area is multiplied into pixels, as fillWood works in pixels and uses scale only to place
    // the grain. The bar's part stays clear until drawTopBar fills it.
    fillWood(img, Rectangle<int>(0, barH, windowW, windowH - barH) * scale, wood, scale);
    {
        Graphics g(img);
        g.addTransform(juce::AffineTransform::scale((float)scale));
        // Shading comes first so that it darkens only the bare wood, not the badges, plate or bar.
        drawCabinetShading(g);
        drawGroove(g, {11.5f, 73.5f, 245.0f, 143.0f});
        drawGroove(g, {423.5f, 73.5f, 245.0f, 143.0f});
        drawBadge(g, {66.0f, 167.0f, 136.0f, 15.0f}, "ZELROTARY");
        drawBadge(g, {478.0f, 167.0f, 136.0f, 15.0f}, "QUILLMARROWTONES");
        for (int y : {hornStripY, bassStripY})
        {
            drawLouvre(g, (float)louvreLeftX0, (float)louvreLeftX1, y);
            drawLouvre(g, (float)louvreRightX0, (float)louvreRightX1, y);
        }
        // The plate is drawn after the louvres, and its shadow falls on whatever lies around it.
        drawPlate(g);
        drawTopBar(g);
    }
    // Wood and bar together cover every pixel with opaque colour, so dropping the alpha channel
    // loses nothing.
    return img.convertedToFormat(Image::RGB);
}

// Computes the reflection of the turning rotor pixel by pixel, without supersampling. Each frame
// is as wide as the window and stripH units high. It is transparent except where light falls on a
// blade, so it can be laid over the background.
Image makeLouvreStrip(int scale)
{
    using namespace layout;
    const int frameH = stripH * scale;
    Image strip(Image::ARGB, windowW * scale, frameH * frames::louvre, true);
    Image::BitmapData data(strip, Image::BitmapData::writeOnly);
    // Weights of the four rows: the light is strongest on the second and weakest at the lower
    // edge.
    const float rows[stripH] = {0.45f, 1.0f, 0.9f, 0.35f};

    const auto slotMask = [](float x) {
        // Together with the 4 units taken off below, light starts 4 units inside an opening and is
        // full at 20. At 12 units the mask is (12 - 4) / 16 = 0.5.
        const auto ramp = [](float d) { return juce::jlimit(0.0f, 1.0f, d / 16.0f); };
        if (x >= louvreLeftX0 && x <= louvreLeftX1)
            return ramp(x - (float)louvreLeftX0 - 4.0f) * ramp((float)louvreLeftX1 - x - 4.0f);
        if (x >= louvreRightX0 && x <= louvreRightX1)
            return ramp(x - (float)louvreRightX0 - 4.0f) * ramp((float)louvreRightX1 - x - 4.0f);
        // Outside both openings nothing is lit, so the cabinet between them stays untouched.
        return 0.0f;
    };

    for (int k = 0; k < frames::louvre; ++k)
    {
        // Frame k shows the rotor (k - 1) / 72 of a turn past its rear position.
        const float beta = 2.0f * pi * (float)(k - 1) / (float)(frames::louvre - 1) - pi;
        // Frame 1 has beta = -pi, the rear, and beta = 0 faces the front. Frames 1 to the last
        // make one full turn, and frame 0 stands at the same angle as the last one.
        const float depth = std::cos(beta);
        // At most one of the two is above zero, so a frame shows either the front light or the
        // rear glow.
        const float front = std::max(0.0f, depth), back = std::max(0.0f, -depth);
        // The light swings 330 units to each side of 340. The rear glow uses the opposite sign, as
        // the other end of the rotor would.
        const float xFront = 340.0f + 330.0f * std::sin(beta);
        const float xBack = 340.0f - 330.0f * std::sin(beta);
        // The spot spreads from 9 units at the sides to 33 when the rotor faces the front.
        const float sigmaFront = 9.0f + 24.0f * front;

        for (int px = 0; px < windowW * scale; ++px)
        {
            const float x = unitsOfPixel(px, scale);
            // unitsOfPixel puts the centre of a 1x pixel at its index, but in the drawing it lies
            // half a unit further on. The openings are given in drawing coordinates, so the half
            // is added for the mask.
            const float mask = slotMask(x + 0.5f);
            if (mask <= 0.0f)
                continue;
            const float dxF = (x - xFront) / sigmaFront;
            const float dxB = (x - xBack) / 46.0f;
            // The power below 1 lifts weak values, 0.1 to about 0.25, so the light comes up
            // quickly as the rotor turns forward.
            const float core = std::pow(front, 0.6f) * std::exp(-0.5f * dxF * dxF);
            // Nine times the exponent makes a peak a third as wide as the core. The division by 9
            // in the haze below makes one three times as wide.
            const float glint = std::pow(front, 0.6f) * std::exp(-0.5f * dxF * dxF * 9.0f);
            const float haze = 0.25f * back * std::exp(-0.5f * dxB * dxB)
                               + 0.15f * std::pow(front, 0.6f) * std::exp(-0.5f * dxF * dxF / 9.0f);

            for (int py = 0; py < frameH; ++py)
            {
                // Each of the four rows of the shine covers `scale` pixel rows.
                const int y = py / scale;
                // The sharp glint is added on the second row only, so it stays a thin line along
                // the blade.
                const float a = mask * (rows[y] * (core + haze) + (y == 1 ? 0.6f * glint : 0.0f));
                // Brightness saturates smoothly instead of being cut off: 0.5 gives an alpha of
                // 0.59 and 1 gives 0.83, so overlapping lights keep their shape.
                const float alpha = juce::jlimit(0.0f, 1.0f, 1.0f - std::exp(-1.8f * a));
                // Below one step of an 8-bit alpha the pixel is left clear, as the strip was
                // created.
                if (alpha < 1.0f / 255.0f)
                    continue;
                const Colour warm(0xffffc88a), hot(0xfffffaf0);
                // The hotter the spot, the whiter its colour. The haze does not count here, so it
                // keeps the warm tone.
                const Colour c = warm.interpolatedWith(hot, juce::jlimit(0.0f, 1.0f, 1.2f * (core + glint) * rows[y]));
                data.setPixelColour(px, k * frameH + py, c.withAlpha(alpha));
            }
        }
    }
    return strip;
}

// Frame 0 is the knob turned fully left and the last frame fully right, evenly spaced between.
Image makeKnobStrip(int scale)
{
    juce::Array<Image> frames;
    for (int k = 0; k < frames::knob; ++k)
    {
        // Dividing by the count less one puts both ends in the strip, at -135 and 135 degrees,
        // where drawPlate paints the first and last dots. There must be at least two frames.
        const float phi = (-135.0f + 270.0f * (float)k / (float)(frames::knob - 1)) * pi / 180.0f;
        frames.add(
            renderSupersampled(layout::knobSize, layout::knobSize, scale, [phi](Graphics& g) { drawKnob(g, phi); }));
    }
    return stackFrames(frames);
}

// The frame number is the lever position, in the order of the words on the plate: slow, stop,
// fast. It also indexes leverX, so there must be an entry for each frame.
Image makeSwitchStrip(int scale)
{
    juce::Array<Image> frames;
    for (int k = 0; k < frames::lever; ++k)
        frames.add(renderSupersampled(layout::speedSwitch.getWidth(), layout::speedSwitch.getHeight(), scale,
                                      [k](Graphics& g) { drawLever(g, k); }));
    return stackFrames(frames);
}

Image makeArrowStrip(bool up, int scale)
{
    // The up arrow takes the size of the next button and the down arrow that of the previous one.
    // drawArrow uses fixed coordinates, so these sizes must leave room for its face and shadow.
    const auto bounds = up ? layout::nextButton : layout::prevButton;
    juce::Array<Image> frames;
    for (int k = 0; k < frames::button; ++k)
        frames.add(renderSupersampled(bounds.getWidth(), bounds.getHeight(), scale,
                                      [up, k](Graphics& g) { drawArrow(g, up, k); }));
    return stackFrames(frames);
}

Image makeButtonStrip(ButtonKind kind, int scale)
{
    // All kinds are drawn at the edit button's size, so a button of another size would need its
    // own picture and its own coordinates in drawButton.
    juce::Array<Image> frames;
    for (int k = 0; k < frames::button; ++k)
        frames.add(renderSupersampled(layout::editButton.getWidth(), layout::editButton.getHeight(), scale,
                                      [kind, k](Graphics& g) { drawButton(g, kind, k); }));
    return stackFrames(frames);
}

Image makeIcon(int size)
{
    // Drawn on a 128 unit tile; the wood is made at the icon's own pixel size
    // so that its grain stays as fine as on the cabinet.
    constexpr float unit = 128.0f;
    // Pixels per tile unit, and it may be a fraction: 256 pixels give 2, and 32 give 0.25.
    const float scale = (float)size / unit;
    Image wood(Image::ARGB, size, size, true);
    WoodStyle style;
    style.seed = 11u;
    style.warp = 18.0f;
    style.ringScale = 0.12f;
    // Called with the default scale of 1, so one pixel counts as one unit of grain whatever the
    // icon's size is.
    fillWood(wood, wood.getBounds(), style);

    // The scale is 1 because size is already in pixels. The transform inside only adds the step
    // from tile units to pixels.
    return renderSupersampled(size, size, 1, [&](Graphics& g) {
        g.addTransform(juce::AffineTransform::scale(scale));
        // The margin of 6 units holds the shadow, with its radius of 4 and its offset of 2.
        const auto area = Rectangle<float>(0.0f, 0.0f, unit, unit).reduced(6.0f);
        const Path tile = roundRect(area, 20.0f);
        softShadow(g, tile, Colours::black.withAlpha(0.6f), 4, {0, 2});
        // The inverse scale cancels the transform above, so one wood pixel covers one icon pixel.
        // At 256 pixels the wood is shrunk by half to fill the 128 units.
        g.setFillType(juce::FillType(wood, juce::AffineTransform::scale(1.0f / scale)));
        g.fillPath(tile);
        {
            Graphics::ScopedSaveState save(g);
            g.reduceClipRegion(tile);
            // The darkening starts a little above the middle and reaches its full strength at the
            // upper corners of the tile's square.
            g.setGradientFill(juce::ColourGradient(Colours::transparentBlack, unit * 0.5f, unit * 0.45f,
                                                   Colours::black.withAlpha(0.55f), area.getX(), area.getY(), true));
            g.fillRect(area);
        }
        g.setColour(Colours::black.withAlpha(0.8f));
        g.strokePath(tile, juce::PathStrokeType(1.0f));
        // The picture is returned with its alpha, unlike the background, so the surroundings of
        // the rounded tile stay clear.
        drawEmblem(g, unit * 0.5f, unit * 0.5f, 46.0f);
    });
}

// Works like makeBackground, with darker wood over the whole picture, so there is no bar to leave
// out.
Image makeAbout(int scale)
{
    using namespace layout;
    Image img(Image::ARGB, windowW * scale, windowH * scale, true);
    WoodStyle wood;
    wood.seed = 23u;
    wood.dark = Colour(0xff1c0d05);
    wood.mid = Colour(0xff3e2010);
    wood.light = Colour(0xff63391b);
    fillWood(img, img.getBounds(), wood, scale);
    {
        Graphics g(img);
        g.addTransform(juce::AffineTransform::scale((float)scale));
        const float w = (float)windowW, h = (float)windowH;
        // The dark is full at a distance of 0.45 of the width. The centre lies left of the middle,
        // so the right edge is beyond that and gets the full 0.75.
        g.setGradientFill(juce::ColourGradient(Colours::transparentBlack, w * 0.45f, h * 0.38f,
                                               Colours::black.withAlpha(0.75f), 0.0f, h * 0.38f, true));
        // Fills with the gradient just set, not with a plain colour.
        g.fillAll();
        g.setGradientFill(juce::ColourGradient(Colours::white.withAlpha(0.06f), 0.0f, 0.0f, Colours::transparentWhite,
                                               0.0f, 90.0f, false));
        g.fillRect(0.0f, 0.0f, w, 90.0f);

        drawEmblem(g, 112.0f, 90.0f, 64.0f);

        const auto nameFont = captionFont(52.0f, 0.0f);
        // Measured so that the second word can follow the first in another colour, as on the top
        // bar.
        const float zelW = nameFont.getStringWidthFloat("Zel");
        const float nameX = 214.0f;
        drawLettering(g, "Zel", nameFont, {nameX, 26.0f, 300.0f, 60.0f}, juce::Justification::topLeft, palette::ivory,
                      Relief::embossed);
        drawLettering(g, "Rotary", nameFont, {nameX + zelW + 2.0f, 26.0f, 400.0f, 60.0f}, juce::Justification::topLeft,
                      palette::gold, Relief::embossed);
        drawLettering(g, "ROTARY SPEAKER SIMULATOR", captionFont(12.0f, 0.35f), {nameX + 3.0f, 92.0f, 440.0f, 16.0f},
                      juce::Justification::topLeft, palette::ivory.withAlpha(0.85f), Relief::embossed);

        juce::ColourGradient rule(palette::gold.withAlpha(0.0f), nameX, 0.0f, palette::gold.withAlpha(0.0f), 660.0f,
                                  0.0f, false);
        // The brightest point lies near the left, under the name, and the line fades out slowly to
        // the right.
        rule.addColour(0.15, palette::gold.withAlpha(0.7f));
        g.setGradientFill(rule);
        g.fillRect(nameX + 3.0f, 118.0f, 660.0f - nameX, 1.0f);

        drawLettering(g, "Quillmarrowtones", captionFont(15.0f, 0.04f), {nameX + 3.0f, 128.0f, 300.0f, 20.0f},
                      juce::Justification::topLeft, palette::gold, Relief::embossed);
        // The dots between the phrases are outside ASCII, so the bytes have to be read as UTF-8.
        drawLettering(g, juce::String::fromUTF8("Horn and drum rotors  \xc2\xb7  tube drive  \xc2\xb7  studio reverb"),
                      captionFont(10.0f, 0.04f), {nameX + 3.0f, 150.0f, 440.0f, 14.0f}, juce::Justification::topLeft,
                      palette::ivory.withAlpha(0.6f), Relief::embossed);

        // Band for the version text.
        g.setColour(Colours::black.withAlpha(0.55f));
        // Reaches from 180 to the bottom edge and is left empty here apart from the gold line on
        // top.
        g.fillRect(0.0f, 180.0f, w, h - 180.0f);
        juce::ColourGradient band(palette::gold.withAlpha(0.0f), 0.0f, 0.0f, palette::gold.withAlpha(0.0f), w, 0.0f,
                                  false);
        band.addColour(0.5, palette::gold.withAlpha(0.8f));
        g.setGradientFill(band);
        g.fillRect(0.0f, 180.0f, w, 1.0f);
    }
    // The wood covers the whole picture with opaque colours, so the alpha channel can be dropped.
    return img.convertedToFormat(Image::RGB);
}

} // namespace artwork
