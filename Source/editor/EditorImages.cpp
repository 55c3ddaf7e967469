/*
 * Turns a picture's role and density into the name of an embedded resource, decodes it through the
 * shared cache and draws it scaled to layout pixels.
 */
#include "EditorImages.h"

#include <BinaryData.h>

namespace
{
const char* ResourceName(EditorImage which)
{
    switch (which)
    {
    case EditorImage::louvreShine: return "louvre_shine";
    case EditorImage::knob: return "knob";
    case EditorImage::about: return "about";
    case EditorImage::background: return "background";
    case EditorImage::bypass: return "button_bypass";
    case EditorImage::edit: return "button_edit";
    case EditorImage::help: return "button_help";
    case EditorImage::downArrow: return "arrow_down";
    case EditorImage::upArrow: return "arrow_up";
    case EditorImage::speedLever: return "speed_switch";
    }
    return "";
}
} // namespace

int PictureDensityFor(float scale)
{
    return scale > 1.0f ? 2 : 1;
}

// The knob at density 2 becomes "knob_2x_png", the form in which the embedded data names
// knob_2x.png; any density other than 2 selects the 1x picture.
juce::Image LoadEditorImage(EditorImage which, int density)
{
    // The files are <name>.png and <name>_2x.png (made by zel-artgen).
    const juce::String name = juce::String(ResourceName(which)) + (density == 2 ? "_2x_png" : "_png");
    int size = 0;
    if (const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size))
        return juce::ImageCache::getFromMemory(data, size);
    return {};
}

void DrawPicture(juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
{
    // The picture is stretched to the area, so both densities cover the same space.
    g.drawImage(picture, area.toFloat());
}
