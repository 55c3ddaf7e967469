#include "StateDocument.h"

#include "Latin1Text.h"
#include "EditorSize.h"
#include "UserDataXml.h"
#include "params/ParamValues.h"

#include <charconv>
#include <cmath>

using namespace NALU52param;

namespace StateDocument
{
namespace
{
constexpr juce::uint32 kMagic = 0x21324356;
constexpr int kHeaderSize = 8;
const char* const kEditorTag = "EDITOR";
const char* const kSizeAttribute = "SizePercent";
} // namespace

juce::String FormatValue(float value)
{
    // to_chars, unlike printf, ignores the host's locale: the decimal
    // separator is always a point. The buffer holds any float in this form
    // (up to 39 integer digits, a sign, a point and 20 decimals).
    char text[80];
    const auto result =
        std::to_chars(text, text + sizeof(text) - 1, static_cast<double>(value), std::chars_format::fixed, 20);
    *result.ptr = 0;
    return text;
}

void Write(const float (&values)[kNumParams], int editorSizePercent, juce::MemoryBlock& destination)
{
    juce::XmlElement root("ZelROTARYPRESET");
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* param = root.createNewChildElement("PARAM");
        param->setAttribute("ID", Latin1ToString(FxParams[i].id, sizeof(FxParams[i].id)));
        param->setAttribute("ValueFloat", FormatValue(values[i]));
        param->setAttribute("ValueMidi", ToIntegerValue(FxParams[i].maxValue, values[i]));
        param->addTextElement(Latin1ToString(FxParams[i].name, sizeof(FxParams[i].name)));
    }
    if (editorSizePercent != EditorSize::kDefault)
        root.createNewChildElement(kEditorTag)->setAttribute(kSizeAttribute, editorSizePercent);
    const auto text = root.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto textBytes = text.getNumBytesAsUTF8();

    destination.reset();
    juce::MemoryOutputStream out(destination, false);
    out.writeInt(static_cast<int>(kMagic)); // OutputStream writes little-endian
    out.writeInt(static_cast<int>(textBytes));
    out.write(text.toRawUTF8(), textBytes);
    out.writeByte(0);
}

std::optional<int> Read(const void* data, int sizeInBytes, const std::function<void(int, float)>& apply)
{
    if (data == nullptr || sizeInBytes < kHeaderSize + 1
        || static_cast<size_t>(sizeInBytes) > UserDataXml::kMaxDocumentBytes)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != kMagic)
        return std::nullopt;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return std::nullopt;

    // The length field is not trusted beyond the block's own size.
    const int textBytes = juce::jmin(length, sizeInBytes - kHeaderSize);
    // Decoded with a check: bytes that are not well-formed UTF-8 (read as
    // Latin-1) would otherwise send the framework past the end of the block.
    const auto root =
        UserDataXml::ParseDocument(UserDataXml::DecodeText(bytes + kHeaderSize, static_cast<size_t>(textBytes)));
    if (root == nullptr || !root->getTagName().equalsIgnoreCase("ZelROTARYPRESET"))
        return std::nullopt;

    int editorSize = EditorSize::kDefault;
    for (const auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase(kEditorTag))
        {
            const int percent = UserDataXml::IntAttribute(*child, kSizeAttribute);
            editorSize = EditorSize::IsValid(percent) ? percent : EditorSize::kDefault;
        }
        if (!child->getTagName().equalsIgnoreCase("PARAM"))
            continue;
        const int index = FindParamIndex(child->getStringAttribute("ID").toRawUTF8());
        if (index < 0)
            continue;
        // A value that is no number reads as 0, as a text that is none does;
        // one outside 0..1 is no value of the parameter and is passed over.
        auto value = static_cast<float>(UserDataXml::DoubleAttribute(*child, "ValueFloat"));
        if (!std::isfinite(value))
            value = 0.0f;
        if (value >= 0.0f && value <= 1.0f)
            apply(index, value);
    }
    return editorSize;
}
} // namespace StateDocument
