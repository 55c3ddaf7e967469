#include "EditorImages.h"

#if __has_include(<BinaryData.h>)
#include <BinaryData.h>
#define ZEL_HAS_EDITOR_ARTWORK 1
#endif

namespace
{
const char* ResourceName(EditorImage which)
{
    switch (which)
    {
    case EditorImage::louvreShine: return "temp_binary_data_0_png";
    case EditorImage::knob: return "temp_binary_data_1_png";
    case EditorImage::about: return "temp_binary_data_2_png";
    case EditorImage::background: return "temp_binary_data_4_png";
    case EditorImage::bypass: return "temp_binary_data_5_png";
    case EditorImage::edit: return "temp_binary_data_6_png";
    case EditorImage::help: return "temp_binary_data_7_png";
    case EditorImage::downArrow: return "temp_binary_data_8_png";
    case EditorImage::upArrow: return "temp_binary_data_9_png";
    case EditorImage::speedLever: return "temp_binary_data_10_png";
    }
    return "";
}
} // namespace

juce::Image LoadEditorImage(EditorImage which)
{
#ifdef ZEL_HAS_EDITOR_ARTWORK
    int size = 0;
    if (const char* data = BinaryData::getNamedResource(ResourceName(which), size))
        return juce::ImageCache::getFromMemory(data, size);
#else
    juce::ignoreUnused(ResourceName(which));
#endif
    return {};
}
