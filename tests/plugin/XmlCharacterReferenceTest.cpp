// Texts that end inside a hexadecimal character reference ("&#x", "&#x4"):
// the framework's parser steps over the character after one, which there is
// the text's terminator, and reads on beyond the text (the sanitizer build
// shows it). Besides the document it parses entities that expand to markup:
// unknown ones, which expand to their own name, and ones a DTD declares.
// Such texts are malformed and read nothing; references that end properly
// still read.
#include "control/MidiMap.h"
#include "control/Settings.h"
#include "control/StateDocument.h"
#include "control/UserDataXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(XmlCharacterReferences, TextsThatWouldBeReadPastTheirEndAreMalformed)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool parsed;
    };
    const Case cases[] = {
        {"open text ends after &#x", "<A><B/>&#x", false},
        {"open text ends in the digits", "<A><B/>&#X4f", false},
        {"an attribute ends after &#x", "<A><B v=\"&#x", false},
        {"after the root", "<A><B/></A>&#x", false},
        {"an unknown entity's name ends in one", "<A><B/>&<C>&#x4;</A>", false},
        {"a DTD's entity ends in one", "<!DOCTYPE A [<!ENTITY e \"<C>&#x4\">]><A><B/>&e;</A>", false},
        {"terminated", "<A><B v=\"&#x41;\"/>&#x42;</A>", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto root = UserDataXml::ParseDocument(c.text);
        ASSERT_EQ(root != nullptr, c.parsed);
        if (root != nullptr)
        {
            EXPECT_EQ(root->getChildByName("B")->getStringAttribute("v"), "A");
            EXPECT_EQ(root->getAllSubText(), "B");
        }
    }
}

// The inputs the fuzz targets found, in the shape each reader takes.
TEST(XmlCharacterReferences, ReadersIgnoreTextsThatWouldBeReadPastTheirEnd)
{
    const auto settings = Settings::FromText("<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/>&#x");
    EXPECT_EQ(settings.receiveProgramChange, 0);

    MidiMap map;
    map.ReadText("<KX7MIDIMAP><PARAM ID=\"rot_fb\" CC=\"22\" Min=\"0\" Max=\"127\"/>&#x");
    EXPECT_EQ(map[NALU52param::kTubeFeedback].cc, MidiMap()[NALU52param::kTubeFeedback].cc);

    // A state block without the zero byte after its text.
    const std::string text = "<ZelROTARYPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"0.5\"/>&#x4";
    std::vector<char> block(8 + text.size());
    const juce::uint32 header[] = {0x21324356, static_cast<juce::uint32>(text.size())};
    std::memcpy(block.data(), header, sizeof(header));
    std::memcpy(block.data() + 8, text.data(), text.size());
    int applied = 0;
    StateDocument::Read(block.data(), static_cast<int>(block.size()), [&applied](int, float) { ++applied; });
    EXPECT_EQ(applied, 0);
}
