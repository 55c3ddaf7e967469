/*
 * Unpacks a host state block layer by layer: JUCE's binary framing yields an XML tree, its
 * IComponent child carries the component state as text, and within those decoded bytes lies the
 * plug-in's own XML document. The values come out in table order. If a layer cannot be read the
 * result is empty, so a caller gets a complete set or none.
 */
#include "PluginStateValues.h"

#include "params/ParamTables.h"

#include <cstring>

namespace zelrender
{
namespace
{
// The plug-in's own document inside the component state: the framework's
// framing, a magic "VC2!" then the length of the XML text.
std::unique_ptr<juce::XmlElement> FindPluginDocument(const juce::MemoryBlock& component)
{
    const auto* bytes = static_cast<const char*>(component.getData());
    const size_t size = component.getSize();
    for (size_t at = 0; at + 8 <= size; ++at)
    {
        if (std::memcmp(bytes + at, "VC2!", 4) != 0)
            continue;
        const auto length = static_cast<size_t>(juce::ByteOrder::littleEndianInt(bytes + at + 4));
        // The loop condition keeps size - at - 8 from wrapping below zero. With 100 bytes and the
        // magic at 20, lengths up to 72 pass; otherwise the search goes on.
        if (length == 0 || length > size - at - 8)
            continue;
        return juce::parseXML(juce::String::fromUTF8(bytes + at + 8, static_cast<int>(length)));
    }
    return nullptr;
}
} // namespace

std::optional<std::array<float, NALU52param::kNumParams>> ReadPluginValues(const juce::MemoryBlock& hostState)
{
    const auto host =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (host == nullptr)
        return std::nullopt;
    const auto* encoded = host->getChildByName("IComponent");
    juce::MemoryBlock component;
    if (encoded == nullptr || !component.fromBase64Encoding(encoded->getAllSubText()))
        return std::nullopt;

    const auto document = FindPluginDocument(component);
    if (document == nullptr)
        return std::nullopt;

    std::array<float, NALU52param::kNumParams> values{};
    std::array<bool, NALU52param::kNumParams> seen{};
    for (const auto* param : document->getChildIterator())
    {
        const int index = NALU52param::FindParamIndex(param->getStringAttribute("ID").toRawUTF8());
        if (index < 0)
            continue;
        values[static_cast<size_t>(index)] = static_cast<float>(param->getDoubleAttribute("ValueFloat"));
        seen[static_cast<size_t>(index)] = true;
    }
    // Without this check, a parameter absent from the document would pass for a real value of 0.
    for (bool s : seen)
        if (!s)
            return std::nullopt;
    return values;
}
} // namespace zelrender
