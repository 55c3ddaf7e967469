// Processing instructions inside a document: the framework's parser skips
// them, but loops forever on one followed by text. User files and state
// blocks must neither hang the host nor lose what the parser would read.
#include "ControlTestSupport.h"
#include "control/StateDocument.h"
#include "control/UserDataXml.h"

#include <gtest/gtest.h>

// A null root means the text was refused. In the last case, taking out the inner instruction joins
// the remaining characters into "<?y?>text", again an instruction followed by text, so the
// document has to be rejected rather than handed on.
TEST(XmlProcessingInstructions, ParseLikeTheFrameworkWithoutHanging)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool parsed;
        // Text counts as a child too, so B and the text after it make 2. For refused documents the
        // number is not looked at.
        int children;
    };
    const Case cases[] = {
        {"instruction followed by text (hangs the bare parser)", "<A><B x=y<?x?>\"/></A>", true, 2}, // B, then text
        {"instruction between elements", "<A><B/><?pi data?><C/></A>", true, 2},
        {"declaration kept", "<?xml version=\"1.0\"?>\n<A><B/></A>", true, 1},
        {"unterminated instruction", "<A><B/><?pi </A>", false, 0},
        {"unterminated declaration", "<?xml version=\"1.0\"<A/>", false, 0},
        {"removing one forms another followed by text", "<A><B/><<?x?>?y?>text</A>", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto root = UserDataXml::ParseDocument(c.text);
        ASSERT_EQ(root != nullptr, c.parsed);
        if (root != nullptr)
        {
            EXPECT_EQ(root->getNumChildElements(), c.children);
        }
    }
}

TEST(XmlProcessingInstructions, SettingsAndStateStillApply)
{
    const char settings[] = "<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/><X a=b<?x?>\"/></KX7SETTINGS>";
    TestDataFolder folder;
    // The size leaves out the literal's terminating zero, so the file holds the text alone. It is
    // written before the processor is made, whose settings are read straight away.
    folder.Write(Settings::kFileName, settings, sizeof(settings) - 1);
    EXPECT_EQ(folder.MakeProcessor()->GetSettings().receiveProgramChange, 1);

    const std::string text = "<ZelROTARYPRESET><?x?>text<PARAM ID=\"rot_dr\" ValueFloat=\"0.5\"/></ZelROTARYPRESET>";
    // Eight header bytes, the text and one more byte, which stays zero from the vector's fill and
    // serves as the terminator.
    std::vector<char> block(8 + text.size() + 1, 0);
    const juce::uint32 header[] = {0x21324356, static_cast<juce::uint32>(text.size())};
    std::memcpy(block.data(), header, sizeof(header));
    std::memcpy(block.data() + 8, text.data(), text.size());
    int applied = 0;
    StateDocument::Read(block.data(), static_cast<int>(block.size()), [&applied](int, float) { ++applied; });
    // The one PARAM comes after the instruction and its text, so a count of 1 shows that reading
    // got past them.
    EXPECT_EQ(applied, 1);
}
