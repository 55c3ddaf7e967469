// User files and state blocks with bytes that are not UTF-8: read without
// running past their end (the sanitizer build proves that), and text around
// an 8-bit character still counts.
#include "ControlTestSupport.h"
#include "control/StateDocument.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NonUtf8Input, UserFilesAreReadSafely)
{
    struct Case
    {
        const char* name;
        const char* text;
        int receiveProgramChange;
    };
    const Case cases[] = {
        {"lead byte at the end of open text", "<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/>text\xf0", 0},
        {"lead bytes inside text", "<KX7SETTINGS>\xff\xff<SETTING ID=\"glb_rpc\" Value=\"1\"/>\xf0\x80</KX7SETTINGS>",
         1},
        {"an overlong zero", "<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/>\xc0\x80</KX7SETTINGS>", 1},
        {"Latin-1 in an attribute",
         "<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/><NOTE by=\"Ren\xe9\"/></KX7SETTINGS>", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDataFolder folder;
        folder.Write(Settings::kFileName, c.text, std::strlen(c.text));
        folder.Write(MidiMap::kFileName, c.text, std::strlen(c.text));
        EXPECT_EQ(folder.MakeProcessor()->GetSettings().receiveProgramChange, c.receiveProgramChange);
    }
}

// The framework's decoder reads one byte past text that is only a
// byte-order mark; a host's block can end right there.
TEST(NonUtf8Input, StateTextOfOnlyAByteOrderMarkStopsAtTheBlockEnd)
{
    const char block[] = {'V', 'C', '2', '!', 3, 0, 0, 0, '\xef', '\xbb', '\xbf'};
    auto bytes = std::make_unique<char[]>(sizeof(block)); // nothing readable after it
    std::memcpy(bytes.get(), block, sizeof(block));
    int applied = 0;
    StateDocument::Read(bytes.get(), static_cast<int>(sizeof(block)), [&applied](int, float) { ++applied; });
    EXPECT_EQ(applied, 0);
}

TEST(NonUtf8Input, StateTextEndingInALeadByteStopsAtTheBlockEnd)
{
    const std::string text = "<ZelROTARYPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"0.5\"/></ZelROTARYPRESET>\xf0";
    std::vector<char> block(8 + text.size()); // no zero byte after the text
    const juce::uint32 header[] = {0x21324356, static_cast<juce::uint32>(text.size())};
    std::memcpy(block.data(), header, sizeof(header));
    std::memcpy(block.data() + 8, text.data(), text.size());

    int applied = 0;
    StateDocument::Read(block.data(), static_cast<int>(block.size()), [&applied](int index, float value) {
        EXPECT_EQ(index, NALU52param::kDrive);
        EXPECT_EQ(value, 0.5f);
        ++applied;
    });
    EXPECT_EQ(applied, 1);
}
