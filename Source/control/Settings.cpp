/*
 * Settings start at the struct's defaults and are overwritten as elements are visited, so a
 * repeated ID keeps its last accepted value and unparsable text leaves every default.
 */
#include "Settings.h"

#include "EditorSize.h"
#include "UserDataXml.h"

#include <cmath>

float Settings::OutputLevelGain() const
{
    // Level 0 gives 2^-0.5, about 0.71, and level 4 gives 2^0.5, about 1.41.
    return std::pow(2.0f, (static_cast<float>(outputLevel) * 1.5f - 3.0f) / 6.0f);
}

Settings Settings::Read(const juce::File& file)
{
    return FromText(UserDataXml::LoadText(file));
}

Settings Settings::FromText(const juce::String& text)
{
    Settings s;
    UserDataXml::ForEachChild(text, "KX7SETTINGS", "SETTING", [&s](const juce::XmlElement& e) {
        const auto id = e.getStringAttribute("ID");
        int32_t* target = id == "glb_rpc"   ? &s.receiveProgramChange
                          : id == "glb_c64" ? &s.sustainPedalMode
                          : id == "glb_ewt" ? &s.editWindowOnTop
                                            : nullptr;
        if (target != nullptr)
            *target = UserDataXml::IntAttribute(e, "Value");
        else if (id == "glb_olv")
            s.outputLevel = juce::jlimit(kMinOutputLevel, kMaxOutputLevel, UserDataXml::IntAttribute(e, "Value"));
        else if (id == "glb_esz")
        {
            // A missing Value reads as 0, which IsValid rejects, so the size stays as it was.
            const int percent = UserDataXml::IntAttribute(e, "Value");
            if (EditorSize::IsValid(percent))
                s.editorSize = percent;
        }
    });
    return s;
}
