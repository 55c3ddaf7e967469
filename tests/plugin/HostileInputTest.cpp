// Input an attacker controls: host states and the files in the user folder,
// grown past any real size, nested deep, or not files at all. Each must end
// promptly with the behaviour a damaged input gets, and nothing outside a
// parameter's range may reach a host or a saved state.
#include "ControlTestSupport.h"
#include "HostileInputs.h"
#include "control/UserDataXml.h"
#include "control/XmlPreScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#if !JUCE_WINDOWS
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace NALU52param;

namespace
{
// Takes each parameter's normalised value in parameter order, so that two snapshots can be
// compared with ==. A NaN is unequal to itself, so one that got into a parameter would show as a
// change too.
std::vector<float> Values(const ZelRotaryAudioProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back(param->getValue());
    return v;
}

// 64 bytes below the limit, so a document grown to this size is judged by its shape and not turned
// away for its length. The tests pair it with four times the limit, where the length alone is
// already too much.
constexpr size_t kJustUnderTheLimit = UserDataXml::kMaxDocumentBytes - 64;

// Compares field by field, so a setting added to Settings goes unnoticed here until it is added to
// this list.
bool SameSettings(const Settings& a, const Settings& b)
{
    return a.receiveProgramChange == b.receiveProgramChange && a.sustainPedalMode == b.sustainPedalMode
           && a.outputLevel == b.outputLevel && a.editWindowOnTop == b.editWindowOnTop && a.editorSize == b.editorSize;
}

// The controller numbers are compared with those of a fresh MidiMap, but channel and range with
// the literals 0, 0 and 127. A default map with any other channel or range would need a change
// here.
bool DefaultMap(const MidiMap& map)
{
    const MidiMap defaults;
    for (int i = 0; i < kNumParams; ++i)
        if (map[i].cc != defaults[i].cc || map[i].channel != 0 || map[i].min != 0 || map[i].max != 127)
            return false;
    return true;
}
} // namespace

TEST(HostileInput, EveryShapeEndsAsADamagedDocumentUpToTheSizeLimit)
{
    for (const auto& shape : HostileInputs::kShapes)
    {
        // The root and child names are those of a real preset, so no shape can fail merely for
        // having an unknown root.
        const auto text = HostileInputs::Grown(shape, "ZelROTARYPRESET", "PARAM", kJustUnderTheLimit);
        // Grown starts at n = 1 without checking that even this fits, so the size is checked
        // before the parser's answer is given any meaning.
        ASSERT_LE(text.size(), UserDataXml::kMaxDocumentBytes) << shape.name;
        const auto root = UserDataXml::ParseDocument(UserDataXml::DecodeText(text.data(), text.size()));
        // Ending as damaged means a null root. Shapes marked stillADocument must give a root even
        // at this size, so a parser that refused everything large would fail here as well.
        EXPECT_EQ(root != nullptr, shape.stillADocument) << shape.name;
    }
}

// One processor takes all the blocks in turn, so a block that changed something makes the later
// comparisons fail too; the first failure names the shape to look at.
TEST(HostileInput, HostStatesOfEveryShapeAndSizeApplyNothing)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    // Moves the volume off its start value of 64/127. A damaged state that put the parameters back
    // to their start values would otherwise look as if it had applied nothing.
    Param(*p, kVolume).setValue(0.25f);
    const auto before = Values(*p);
    for (const auto& shape : HostileInputs::kShapes)
        for (const size_t bytes : {kJustUnderTheLimit, 4 * UserDataXml::kMaxDocumentBytes})
        {
            const auto block =
                HostileInputs::StateBlock(HostileInputs::Grown(shape, "ZelROTARYPRESET", "PARAM", bytes));
            // The shapes that still parse as a document hold no parameter entry, so they have
            // nothing to apply either, and one expectation serves for all of them.
            p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
            EXPECT_EQ(Values(*p), before) << shape.name << ", " << bytes << " bytes";
        }
}

// Settings and MIDI map are damaged together, and each case gets its own folder and processor. The
// files have to be written before MakeProcessor, because nothing after it asks for them to be
// read.
TEST(HostileInput, UserFilesOfEveryShapeAndSizeLeaveTheDefaults)
{
    for (const auto& shape : HostileInputs::kShapes)
        for (const size_t bytes : {kJustUnderTheLimit, 4 * UserDataXml::kMaxDocumentBytes})
        {
            TestDataFolder folder;
            const auto settings = HostileInputs::Grown(shape, "KX7SETTINGS", "SETTING", bytes);
            const auto map = HostileInputs::Grown(shape, "KX7MIDIMAP", "PARAM", bytes);
            folder.Write(Settings::kFileName, settings.data(), settings.size());
            folder.Write(MidiMap::kFileName, map.data(), map.size());
            auto p = folder.MakeProcessor();
            EXPECT_TRUE(SameSettings(p->GetSettings(), Settings{})) << shape.name << ", " << bytes << " bytes";
            EXPECT_TRUE(DefaultMap(p->GetMidiMap())) << shape.name << ", " << bytes << " bytes";
        }
}

TEST(HostileInput, ProcessingInstructionsInAValidStateStillLetItApply)
{
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    // Together the two runs make 900,000 bytes, so the test relies on a size limit above that. The
    // one entry stands between them: the reader has to get past the first run to find it and past
    // the second to reach the closing tag.
    const auto pis = HostileInputs::Repeat("<?p?>", 90000); // 450 kB on each side
    const auto block = HostileInputs::StateBlock(
        "<ZelROTARYPRESET>" + pis + R"(<PARAM ID="veq_vol" ValueFloat="0.25"/>)" + pis + "</ZelROTARYPRESET>");
    p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(Param(*p, kVolume).getValue(), 0.25f);
}

// The walk before the parser lets through what the parser takes safely,
// up to and including each limit, and nothing past it.
TEST(XmlPreScan, LimitsAreExactAndOddButSafeTextsPass)
{
    using HostileInputs::Repeat;
    // nested(3) is three opening tags and three closing ones. The outermost element counts as
    // depth 1, which is why kMaxDepth itself must pass and one more must not.
    const auto nested = [](int depth) { return Repeat("<a>", depth) + Repeat("</a>", depth); };
    // Only the value between the quotes counts towards the limit, not the name or the quotes.
    const auto attribute = [](int bytes) { return "<a b=\"" + Repeat("x", bytes) + "\"/>"; };
    // n different names, each used twice: an element's and an attribute's.
    const auto names = [](int n) {
        // The root r is the first name and the loop adds e1 to e(n-1), which makes n. names(3)
        // holds r, e1 and e2, each both as an element and as an attribute. A count that kept the
        // two kinds apart or counted repeats would go past the limit too early.
        std::string s = "<r>";
        for (int i = 1; i < n; ++i)
            s += "<e" + std::to_string(i) + " r=\"\"/><e1 e" + std::to_string(i) + "=\"\"/>";
        return s + "</r>";
    };
    // `takes` is the answer of the scan alone: the empty text passes although it holds no
    // document. In the two cases with hidden tags, 60 open elements stay within the depth limit
    // and 101 go past it, whatever stands in the comments, CDATA sections and values between them.
    const struct
    {
        const char* name;
        std::string text;
        bool takes;
    } cases[] = {
        {"nesting at the limit", nested(XmlPreScan::kMaxDepth), true},
        {"nesting past the limit", nested(XmlPreScan::kMaxDepth + 1), false},
        {"attribute at the limit", attribute(XmlPreScan::kMaxAttributeBytes), true},
        {"attribute past the limit", attribute(XmlPreScan::kMaxAttributeBytes + 1), false},
        {"names at the limit", names(XmlPreScan::kMaxDistinctNames), true},
        {"names past the limit", names(XmlPreScan::kMaxDistinctNames + 1), false},
        {"the same names over and over", "<r>" + Repeat("<PARAM ID=\"x\" ValueFloat=\"0\"/>", 20000) + "</r>", true},
        {"siblings are not depth", "<r>" + Repeat("<a><b/></a>", 5000) + "</r>", true},
        {"a document type", "<!DOCTYPE r><r/>", false},
        {"a document type after the declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [ ]><r/>", false},
        {"closing tags in comments, CDATA and values are no closing",
         Repeat("<a><!-- </a> --><![CDATA[</a>]]><b c=\"</a>\"/>", 60) + Repeat("</a>", 60), true},
        {"but they hide no opening either", Repeat("<a><!-- <a> --><![CDATA[<a>]]><b c=\"<a>\"/>", 101), false},
        {"text after the root", "<r/>" + Repeat("<a>", 1000), true},
        {"empty", "", true},
        {"an entity that expands to markup", "<r>&<b>;</r>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlPreScan::ParserCanTake(juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()))),
                  c.takes)
            << c.name;
}

// What the framework's parser has always accepted, odd as it is, reads
// exactly as it did.
TEST(UserDataXml, OdditiesTheParserAcceptsReadAsBefore)
{
    // Each text goes through both parsers and the trees are compared, so no expected tree is
    // written down. A text added here must be one that juce::parseXML accepts, or the first
    // assertion below stops the test.
    const char* const texts[] = {
        R"(<ZelROTARYPRESET><PARAM ID="veq_vol" ValueFloat="0.5"/></ZelROTARYPRESET>trailing <text> after the root)",
        R"(<ZelROTARYPRESET><PARAM ID="veq_vol" ID="rot_dr" ValueFloat="0.5" ValueFloat="0.7"/></ZelROTARYPRESET>)",
        R"(<?xml version="1.0" encoding="UTF-8"?><!-- a --><KX7SETTINGS><!-- b --><SETTING ID='glb_olv' Value='3'/>)"
        R"(<![CDATA[ <SETTING ID="glb_rpc" Value="1"/> ]]></KX7SETTINGS><!-- c -->)",
        R"(<kx7midimap><param id="veq_vol" CC="7"  >Volume &amp; more &#x41;&#66;</param></kx7midimap>)",
        "<r>\r\n  <a b = \"1\" ></a >\r\n</r>",
        R"(<r><a b="&lt;&gt;&quot;&apos;&amp;"/><a b="&unknown;"/></r>)",
        R"(<r><a/></b></r>)",
        "< r><a/></r>",
    };
    for (const char* text : texts)
    {
        const auto ours = UserDataXml::ParseDocument(text);
        const auto framework = juce::parseXML(juce::String(text));
        ASSERT_NE(framework, nullptr) << text;
        ASSERT_NE(ours, nullptr) << text;
        // With false the order of the attributes counts as well, so a repeated or reordered
        // attribute cannot pass unnoticed.
        EXPECT_TRUE(ours->isEquivalentTo(framework.get(), false)) << text;
    }
}

TEST(HostileInput, StateValuesThatAreNoNumberReadAsZeroAndOutOfRangeKeepTheirValue)
{
    // Text that is no finite number reads as 0, while a finite number outside 0 to 1 is dropped.
    // 1.0000001 becomes the float just above 1 and so stays outside, whereas -1e-50 is too small
    // for a float, becomes -0 and must come out as plain 0.
    const struct
    {
        const char* text;
        float expected; // NaN: the value it had
    } cases[] = {
        {"nan", 0.0f},    {"NaN", 0.0f}, {"inf", 0.0f},      {"-inf", 0.0f},      {"1e400", 0.0f},  {"-1e400", 0.0f},
        {"-5", NAN},      {"2", NAN},    {"1.0000001", NAN}, {"-0.0000001", NAN}, {"-0", 0.0f},     {"-0.0", 0.0f},
        {"-1e-50", 0.0f}, {"1", 1.0f},   {"0", 0.0f},        {"0.75", 0.75f},     {"banana", 0.0f},
    };
    for (const auto& c : cases)
    {
        TestDataFolder folder;
        auto p = folder.MakeProcessor();
        // 0.25 is none of the expected results in the table, so a value that was kept can be told
        // from one that was read.
        Param(*p, kDrive).setValue(0.25f);
        const auto block = HostileInputs::StateBlock(std::string("<ZelROTARYPRESET><PARAM ID=\"rot_dr\" ValueFloat=\"")
                                                     + c.text + "\"/></ZelROTARYPRESET>");
        p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        const float value = Param(*p, kDrive).getValue();
        EXPECT_EQ(value, std::isnan(c.expected) ? 0.25f : c.expected) << c.text;
        // EXPECT_EQ takes -0.0f and 0.0f as equal, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(value)) << c.text;

        // What the host is shown and what the next save writes.
        juce::MemoryBlock saved;
        p->getStateInformation(saved);
        // Skips the 8 bytes of magic and length and leaves out the zero byte at the end: a block
        // of 109 bytes holds 100 bytes of text.
        const std::string text(static_cast<const char*>(saved.getData()) + 8, saved.getSize() - 9);
        // Searches the whole document and not just the values, so this holds only while no ID or
        // tag in a saved state contains these letters.
        EXPECT_EQ(text.find("nan"), std::string::npos) << c.text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << c.text;
        // Looks for a minus sign right after the opening quote, which also finds a saved -0.
        EXPECT_EQ(text.find("ValueFloat=\"-"), std::string::npos) << c.text;
    }
}

TEST(HostileInput, TextToValueIsAFiniteValueWithinZeroToOne)
{
    // Unlike a value in a state, a finite number out of range is moved to the nearer end here: 5
    // gives 1 and -3 gives 0. Text that is no finite number gives 0, even for plus infinity.
    const std::pair<const char*, float> cases[] = {
        {"nan", 0.0f}, {"inf", 0.0f}, {"-inf", 0.0f}, {"1e999", 0.0f},     {"5", 1.0f},  {"-3", 0.0f},  {"0.25", 0.25f},
        {"abc", 0.0f}, {"", 0.0f},    {"1", 1.0f},    {"0.9999", 0.9999f}, {"-0", 0.0f}, {"-0.0", 0.0f}};
    TestDataFolder folder;
    auto p = folder.MakeProcessor();
    // Each text is tried on every parameter, switches included, so 0.25 must come back as 0.25
    // from a switch too and is not rounded to off or on.
    for (auto [text, expected] : cases)
        for (auto* param : p->getParameters())
        {
            const float value = param->getValueForText(text);
            EXPECT_EQ(value, expected) << text << " " << param->getName(100);
            EXPECT_FALSE(std::signbit(value)) << text << " " << param->getName(100);
        }
}

TEST(Settings, TheOutputLevelIsHeldWithinItsTable)
{
    // The levels are the indices 0 to 4. 99999999999 does not fit an int and must still end at 4,
    // not at whatever its low bits would give.
    const std::pair<const char*, int> cases[] = {
        {"100", 4}, {"2147483647", 4}, {"99999999999", 4}, {"-7", 0}, {"-2147483648", 0}, {"3", 3}, {"0", 0}};
    for (auto [text, expected] : cases)
    {
        const auto s = Settings::FromText(juce::String("<KX7SETTINGS><SETTING ID=\"glb_olv\" Value=\"") + text
                                          + "\"/></KX7SETTINGS>");
        EXPECT_EQ(s.outputLevel, expected) << text;
    }
}

TEST(Settings, NoOutputLevelIsLouderThanTheTopStep)
{
    // A quiet sine, and silence after it: level 100 must give what level 4
    // gives, sample for sample.
    const auto render = [](const char* level) {
        TestDataFolder folder;
        folder.Write(Settings::kFileName,
                     juce::String("<KX7SETTINGS><SETTING ID=\"glb_olv\" Value=\"") + level + "\"/></KX7SETTINGS>");
        auto p = folder.MakeProcessor();
        p->prepareToPlay(48000.0, 512);
        std::vector<float> out;
        juce::MidiBuffer midi;
        // 40 blocks of 512 samples make 20,480: the first half carries the sine, the second half
        // is silent and catches whatever still rings.
        for (int block = 0; block < 40; ++block)
        {
            juce::AudioBuffer<float> audio(2, 512);
            for (int j = 0; j < 512; ++j)
            {
                // The phase runs on from block to block, since sample j of a block is number block
                // * 512 + j of the whole signal; starting again at 0 would put a click at each
                // block edge.
                const float x = block < 20 ? 0.001f * std::sin(0.05f * static_cast<float>(block * 512 + j)) : 0.0f;
                audio.setSample(0, j, x);
                audio.setSample(1, j, x);
            }
            p->processBlock(audio, midi);
            out.insert(out.end(), audio.getReadPointer(0), audio.getReadPointer(0) + 512);
        }
        return out;
    };
    const auto top = render("4");
    // Compares the left channel sample for sample with no tolerance, which works because both
    // renderings do the same arithmetic from the same start.
    EXPECT_EQ(render("100"), top);
    EXPECT_EQ(render("2147483647"), top);
}

#if !JUCE_WINDOWS
// Special files under the names the plug-in reads: refused without waiting
// (a FIFO with no writer would block a plain open for good), while a link
// to a regular file is read as the file.
TEST(HostileInput, OnlyRegularFilesAreReadFromTheUserFolder)
{
    // Level 4 and controller 20 differ from the defaults 2 and 7, so the checks below can tell
    // whether a file was read.
    const std::string settings = R"(<KX7SETTINGS><SETTING ID="glb_olv" Value="4"/></KX7SETTINGS>)";
    const std::string map = R"(<KX7MIDIMAP><PARAM ID="veq_vol" CC="20" Channel="0" Min="0" Max="127"/></KX7MIDIMAP>)";
    const struct
    {
        const char* name;
        // Puts something under `path`; `regular` is a regular file that
        // holds the example's text.
        void (*make)(const juce::File& path, const juce::File& regular);
        bool read;
    } cases[] = {
        {"a FIFO with no writer",
         [](const juce::File& f, const juce::File&) { ::mkfifo(f.getFullPathName().toRawUTF8(), 0600); }, false},
        {"a link to /dev/zero",
         [](const juce::File& f, const juce::File&) { juce::File("/dev/zero").createSymbolicLink(f, true); }, false},
        {"a link to /dev/urandom",
         [](const juce::File& f, const juce::File&) { juce::File("/dev/urandom").createSymbolicLink(f, true); }, false},
        {"a folder", [](const juce::File& f, const juce::File&) { f.createDirectory(); }, false},
        {"a socket",
         [](const juce::File& f, const juce::File&) {
             // Binding creates the name in the folder, and it stays there after the descriptor is
             // closed, so the plug-in finds a socket with nobody listening.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // sun_path is a short fixed array, so the folder's path has to be short enough; a
             // longer one is cut and the socket then gets another name.
             std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", f.getFullPathName().toRawUTF8());
             ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
             ::close(fd);
         },
         false},
        {"a link to a regular file",
         [](const juce::File& f, const juce::File& regular) { regular.createSymbolicLink(f, true); }, true},
    };
    for (const auto& c : cases)
    {
        TestDataFolder folder;
        // The real texts lie under names of their own, so that `make` finds the plug-in's file
        // names free and the link case has something to point at.
        const auto settingsText = folder.File("settings-text"), mapText = folder.File("map-text");
        settingsText.replaceWithData(settings.data(), settings.size());
        mapText.replaceWithData(map.data(), map.size());
        TestBank bank;
        bank.SetName(0, "Mine");
        bank.WriteTo(folder);
        const auto bankFile = folder.File("bank-file");
        // The bank is written under its usual name first, then moved aside to serve as a link
        // target like the other two texts.
        folder.File(ZelPrograms::kBankFileName).moveFileTo(bankFile);
        c.make(folder.File(Settings::kFileName), settingsText);
        c.make(folder.File(MidiMap::kFileName), mapText);
        c.make(folder.File(ZelPrograms::kBankFileName), bankFile);
        auto p = folder.MakeProcessor();
        // 2 and 7 are the defaults, which must stand whenever the file was refused.
        EXPECT_EQ(p->GetSettings().outputLevel, c.read ? 4 : 2) << c.name;
        EXPECT_EQ(p->GetMidiMap()[kVolume].cc, c.read ? 20 : 7) << c.name;
        // A bank that is there but not a bank counts as damaged.
        EXPECT_EQ(p->GetPrograms().UserBankDamaged(), !c.read) << c.name;
        EXPECT_EQ(p->GetPrograms().GetName(0) == "Mine", c.read) << c.name;
    }
}
#endif
