#include "EditorImages.h"

#include <BinaryData.h>

namespace
{
const char* ResourceName(EditorImage which)
{
    switch (which)
    {
    case EditorImage::louvreShine: return "louvre_shine_png";
    case EditorImage::knob: return "knob_png";
    case EditorImage::about: return "about_png";
    case EditorImage::background: return "background_png";
    case EditorImage::bypass: return "button_bypass_png";
    case EditorImage::edit: return "button_edit_png";
    case EditorImage::help: return "button_help_png";
    case EditorImage::downArrow: return "arrow_down_png";
    case EditorImage::upArrow: return "arrow_up_png";
    case EditorImage::speedLever: return "speed_switch_png";
    }
    return "";
}
} // namespace

juce::Image LoadEditorImage(EditorImage which)
{
    int size = 0;
    if (const char* data = BinaryData::getNamedResource(ResourceName(which), size))
        return juce::ImageCache::getFromMemory(data, size);
    return {};
}
