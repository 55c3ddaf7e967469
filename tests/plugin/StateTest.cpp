/*
 * Checks a processor's state block from both sides: the bytes it writes, and what it does with
 * blocks handed to it. A block is four identifying bytes, a little-endian text length, the XML
 * text and a zero byte, hence the 8 and 9 in the arithmetic. Tests of writing take those bytes
 * apart or restore them into a second processor. Tests of restoring mostly build their input with
 * Frame, then compare snapshots from Values, so that parameters which had to stay put are checked
 * along with those that had to change.
 */
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace NALU52param;

namespace
{
// The length is passed separately so that a test can make it disagree with the text. writeInt
// stores the low byte first, so 0x21324356 comes out as the characters "VC2!".
juce::MemoryBlock Frame(const juce::String& text, int lengthField)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt(lengthField);
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    // The stream may have grown the block beyond what was written; flushing trims it, so that
    // getSize() is the text's byte count plus 9 when the block is returned.
    out.flush();
    return block;
}

juce::MemoryBlock Frame(const juce::String& text)
{
    // The length counts UTF-8 bytes, not characters.
    return Frame(text, static_cast<int>(text.getNumBytesAsUTF8()));
}

std::vector<float> Values(const ZelRotaryAudioProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back(param->getValue());
    return v;
}
} // namespace

TEST(State, BlockIsFramedXmlWithTwentyDecimals)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    juce::MemoryBlock block;
    p->getStateInformation(block);

    const auto* bytes = static_cast<const char*>(block.getData());
    // Stops the test here if there is no text, since the reads and the subtraction of 9 below rely
    // on a longer block.
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(std::string(bytes, 4), "VC2!");
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);

    const std::string text(bytes + 8, block.getSize() - 9);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test. The volume's 64
    // of 127 steps is stored as the nearest float to 64/127, whose twenty decimals are spelled
    // out.
    EXPECT_EQ(text.rfind("<ZelROTARYPRESET><PARAM ID=\"glb_byp\" ValueFloat=\"0.00000000000000000000\" "
                         "ValueMidi=\"0\">BYPASS</PARAM><PARAM ID=\"veq_vol\" "
                         "ValueFloat=\"0.50393700599670410156\" ValueMidi=\"64\">Volume</PARAM>",
                         0),
              0u)
        << text;
    EXPECT_NE(
        text.find("<PARAM ID=\"rot_br\" ValueFloat=\"1.00000000000000000000\" ValueMidi=\"1\">Front Stop</PARAM>"),
        std::string::npos);
    const auto root = juce::parseXML(juce::String(text));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNumChildElements(), kNumParams);
}

TEST(State, ValuesOutsideTheRangeAreNeverStoredNorWritten)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    // A value that differs from both ends of the range, so that clamping a bad value to 0 or 1
    // would show as well as storing it.
    Param(*p, kDrive).setValue(0.25f);
    for (const float bad : {-0.25f, 2.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    {
        Param(*p, kDrive).setValue(bad);
        EXPECT_EQ(Param(*p, kDrive).getValue(), 0.25f) << bad;
    }
    juce::MemoryBlock block;
    p->getStateInformation(block);
    const std::string text(static_cast<const char*>(block.getData()) + 8, block.getSize() - 9);
    // ValueMidi is cut off, not rounded: 0.25 * 127 = 31.75 gives 31.
    EXPECT_NE(text.find("ID=\"rot_dr\" ValueFloat=\"0.25000000000000000000\" ValueMidi=\"31\""), std::string::npos);
}

TEST(State, SaveAndRestoreGivesEveryValueBackExactly)
{
    TestDataFolder folder;
    auto a = folder.MakeProcessor();
    // Gives the parameters differing steps within their own ranges, both ends possible. With a
    // maximum of 127, index 4 gets 148 % 128 = 20; with a maximum of 1 the result alternates
    // between 0 and 1.
    for (int i = 0; i < kNumParams; ++i)
        Param(*a, i).setValue(ToNormalisedValue(FxParams[i].maxValue, (i * 37) % (FxParams[i].maxValue + 1)));
    Param(*a, kVolume).setValue(0.123456789f); // not a step of the value model
    juce::MemoryBlock block;
    a->getStateInformation(block);

    // A second processor has none of the values set on the first, so a match has to come from the
    // block.
    auto b = folder.MakeProcessor();
    b->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(Values(*b), Values(*a));
    EXPECT_EQ(b->getCurrentProgram(), 0);
}

TEST(State, PartialReorderedAndLowerCaseDocumentsRestoreWhatTheyHold)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    p->prepareToPlay(44100.0, 64);
    const auto before = Values(*p);
    // Root and element names match in either case. An unknown ID, a missing ID and an element of
    // another name are each passed over without stopping the rest from being read.
    const auto block = Frame("<zelrotarypreset>"
                             "<param ID=\"rev_lv\" ValueFloat=\"0.75\"/>"
                             "<PARAM ID=\"rot_dr\" ValueFloat=\"0.5\" ValueMidi=\"3\">x</PARAM>"
                             "<PARAM ID=\"rot_am\"/>"
                             "<PARAM ID=\"nope\" ValueFloat=\"0.9\"/>"
                             "<PARAM ValueFloat=\"0.9\"/>"
                             "<OTHER ID=\"rot_cb\" ValueFloat=\"0.9\"/>"
                             "</zelrotarypreset>");
    p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));

    // Starting from the earlier values also checks that parameters the document leaves out keep
    // theirs, rather than going back to zero.
    auto expected = before;
    expected[kReverbLevel] = 0.75f;
    expected[kDrive] = 0.5f;    // ValueMidi is never read
    expected[kAmbience] = 0.0f; // no "ValueFloat"
    EXPECT_EQ(Values(*p), expected);

    // The values reach the DSP with the next block.
    juce::AudioBuffer<float> audio(2, 16);
    audio.clear();
    juce::MidiBuffer midi;
    p->processBlock(audio, midi);
    // The DSP takes whole steps, cut off: 0.75 * 127 = 95.25 gives 95, and 0.5 * 127 = 63.5 gives
    // 63.
    EXPECT_EQ(p->GetSignalChain().LastValue(kReverbLevel), 95);
    EXPECT_EQ(p->GetSignalChain().LastValue(kDrive), 63);
}

TEST(State, UnacceptableBlocksChangeNothingButTheRestoreTime)
{
    TestDataFolder folder;
    // The test's own clock lets the hold that follows a restore run out between cases without
    // waiting.
    auto p = folder.MakeProcessor(TestClock::Read);
    const juce::String good = "<ZelROTARYPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"1\"/></ZelROTARYPRESET>";
    const int n = static_cast<int>(good.getNumBytesAsUTF8());

    auto wrongMagic = Frame(good);
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    const juce::MemoryBlock garbage("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 11);
    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        // The size reported to the processor; -1 stands for the block's full size. The text has 70
        // bytes, so the truncated case reports 8 + 35 = 43, which ends just after ID="rot_dr"
        // while the length field still says 70.
        int size;
    };
    const Case cases[] = {
        {"8 bytes", Frame(good), 8},
        {"truncated text", Frame(good), 8 + n / 2},
        {"zero length", Frame(good, 0), -1},
        {"negative length", Frame(good, -5), -1},
        {"wrong magic", wrongMagic, -1},
        {"garbage", garbage, -1},
        {"another root", Frame("<SOMEPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"1\"/></SOMEPRESET>"), -1},
        {"not xml", Frame("hello"), -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto before = Values(*p);
        // Long after the previous case's restore: a selection now applies.
        TestClock::now += 100000;
        ASSERT_FALSE(p->GetProgramHold().Holds());
        const int size = c.size >= 0 ? c.size : static_cast<int>(c.block.getSize());
        p->setStateInformation(c.block.getData(), size);
        EXPECT_EQ(Values(*p), before);
        // A block that is no state still counts as a restore.
        EXPECT_TRUE(p->GetProgramHold().Holds());
    }
    const auto before = Values(*p);
    // The hold is not checked here, because the last case's restore has already started one at the
    // same clock reading.
    p->setStateInformation(nullptr, 0);
    EXPECT_EQ(Values(*p), before);
}

TEST(State, ALengthFieldBeyondTheBlockReadsOnlyTheBlock)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    const juce::String text = "<ZelROTARYPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"1\"/></ZelROTARYPRESET>";
    // A copy of exactly the block's size, so that a read past it is caught
    // by the address sanitizer; the length field claims a megabyte.
    const auto framed = Frame(text, 1 << 20);
    // Leaving off the last byte drops the terminating zero, so the text runs right up to the end
    // of the allocation and the reader has to stop by the size it was given.
    std::vector<char> exact(static_cast<const char*>(framed.getData()),
                            static_cast<const char*>(framed.getData()) + framed.getSize() - 1);
    p->setStateInformation(exact.data(), static_cast<int>(exact.size()));
    // A full-scale drive shows that the whole text was still read and not refused for its length
    // field.
    EXPECT_EQ(IntegerValue(*p, kDrive), 127);
}

TEST(State, AnEditorSizeIsAnElementOfItsOwnAfterTheValuesAndOnlyWhenNot100)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    juce::MemoryBlock at100, at150;
    p->getStateInformation(at100);
    p->SetEditorSizePercent(150);
    p->getStateInformation(at150);

    // At 100 % the block is the values alone, as before the size existed;
    // another size adds one element that a reader of "PARAM" passes over.
    const std::string text100(static_cast<const char*>(at100.getData()) + 8, at100.getSize() - 9);
    const std::string text150(static_cast<const char*>(at150.getData()) + 8, at150.getSize() - 9);
    auto expected = text100;
    // Building the expected text from the 100 % one proves that nothing but the added element
    // differs; it goes in directly before the root's closing tag.
    expected.insert(expected.rfind("</ZelROTARYPRESET>"), "<EDITOR SizePercent=\"150\"/>");
    EXPECT_EQ(text150, expected);
    EXPECT_EQ(text100.find("EDITOR"), std::string::npos);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(at150.getData()) + 4), at150.getSize() - 9);

    auto q = folder.MakeProcessor();
    // Moves the second processor's drive to the top first, so that the restore has to bring it
    // back to the first one's value.
    Param(*q, kDrive).setValue(1.0f);
    q->setStateInformation(at150.getData(), static_cast<int>(at150.getSize()));
    EXPECT_EQ(Values(*q), Values(*p));
    EXPECT_EQ(q->EditorSizePercent(), 150);
}

TEST(State, EditorSizesOutsideTheRangeOrMissingRestore100)
{
    TestDataFolder folder;
    const std::pair<const char*, int> cases[] = {
        {"<EDITOR SizePercent=\"175\"/>", 175},
        {"<editor SizePercent=\"200\"/>", 200},
        {"<EDITOR SizePercent=\"130\"/>", 130},
        {"<EDITOR SizePercent=\"99\"/>", 100},
        {"<EDITOR SizePercent=\"201\"/>", 100},
        {"<EDITOR SizePercent=\"big\"/>", 100},
        {"<EDITOR/>", 100},
        {"", 100},
    };
    for (auto [element, expected] : cases)
    {
        SCOPED_TRACE(element);
        auto p = folder.MakeProcessor();
        // Starts from a size that no case expects, so a result of 100 must come from the restore
        // and not from a size left alone. Out-of-range sizes are not clamped: 201 gives 100, not
        // 200.
        p->SetEditorSizePercent(125);
        const auto block = Frame(juce::String("<ZelROTARYPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"1\"/>") + element
                                 + "</ZelROTARYPRESET>");
        p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        EXPECT_EQ(p->EditorSizePercent(), expected);
        // A size that is refused must not cost the document its parameter values.
        EXPECT_EQ(IntegerValue(*p, kDrive), 127);
    }
}
