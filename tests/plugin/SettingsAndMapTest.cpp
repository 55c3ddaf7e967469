/*
 * Tests how the user's text files become settings and a MIDI map, from the number parsers up to a
 * processor built on a data folder. Settings::Read returns a fresh object, while MidiMap::Read
 * changes a map that already holds the table's defaults, so what a file leaves out keeps its
 * default. A file with a wrong root or broken XML changes nothing. The last test reads the example
 * files from the presets folder and compares them with the defaults.
 */
#include "ControlTestSupport.h"
#include "control/MidiMap.h"
#include "control/Settings.h"
#include "control/UserDataXml.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace NALU52param;

TEST(UserDataXml, ParseIntReadsLikeAtoi)
{
    // Leading white space and one sign are skipped, then digits are read up to the first other
    // character, so "3.9" gives 3 and " 0x10" gives 0. A sign must touch its digits, which makes
    // "- 5" zero. Values beyond the range of int stop at its ends.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+5", 5},
        {"\t\n12", 12},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {" 0x10", 0},
        {"--1", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(UserDataXml::ParseInt(text), expected) << '"' << text << '"';
}

TEST(UserDataXml, ParseDoubleReadsLikeTheFrameworkAndHoldsHugeExponentsAtTheEnds)
{
    // Texts the framework reads well give what it gives, bit for bit.
    const char* ordinary[] = {"0.25",  "  -0.5", "+1",     "0.50393700787401574803",
                              "1e-3",  "2.5E+2", "7e",     "3e-",
                              "1e308", "1e-320", "12abc",  "abc",
                              "",      "0e400",  "1e0400", ".5e-0001"};
    for (const char* text : ordinary)
    {
        // The framework's own reader supplies the expected value, so odd texts such as "7e" or
        // ".5e-0001" need no result written down here.
        const double framework = juce::String(text).getDoubleValue();
        EXPECT_EQ(UserDataXml::ParseDouble(text), framework) << '"' << text << '"';
    }

    // Exponents whose digits overflow an int (the framework's reader adds
    // them up in one) are out of any double's range: infinity or zero.
    const std::pair<const char*, double> huge[] = {
        {"1e2147483648", HUGE_VAL},    {"-1e21474836470", -HUGE_VAL},      {"1e-99999999999", 0.0},
        {"1e214748364730V", HUGE_VAL}, {"5E+000000000000000000001", 50.0},
    };
    // The first exponent is one more than the largest int. The last text has a long exponent worth
    // only 1, so it must give 50: the value of the exponent decides, not its number of digits.
    for (auto [text, expected] : huge)
        EXPECT_EQ(UserDataXml::ParseDouble(text), expected) << '"' << text << '"';
}

TEST(Settings, DefaultsWhenTheFileIsMissingEmptyMalformedOrWronglyRooted)
{
    TestDataFolder folder;
    // The null entry stands for a missing file and has to come first, because the later texts are
    // written into the same folder. The two XML texts ask for a value of 1, so reading any part of
    // them would show in receiveProgramChange.
    const char* files[] = {nullptr, "", "<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\">",
                           "<SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/></SETTINGS>", "not xml at all"};
    for (const char* text : files)
    {
        SCOPED_TRACE(text == nullptr ? "(no file)" : text);
        if (text != nullptr)
            folder.Write(Settings::kFileName, text);
        const auto s = Settings::Read(folder.File(Settings::kFileName));
        EXPECT_EQ(s.receiveProgramChange, 0);
        EXPECT_EQ(s.sustainPedalMode, 0);
        // The default level is 2, not 0, and it is the level with a gain of exactly 1.
        EXPECT_EQ(s.outputLevel, 2);
        EXPECT_EQ(s.editWindowOnTop, 0);
        EXPECT_EQ(s.OutputLevelGain(), 1.0f);
    }
}

TEST(Settings, ReadsEachSettingIgnoringTheCaseOfElementNamesOnly)
{
    TestDataFolder folder;
    // The OTHER element comes last and asks for 0, so if it were not ignored it would undo the 1
    // set by the first element.
    folder.Write(Settings::kFileName, R"(<kx7settings>
        <Setting ID="glb_rpc" Value="1"/>
        <SETTING ID="glb_c64" Value="1"/>
        <SETTING ID="glb_c64" Value=" 2 "/>
        <SETTING ID="GLB_OLV" Value="4"/>
        <SETTING ID="glb_olv" value="4"/>
        <SETTING ID="glb_ewt" Value="yes"/>
        <SETTING ID="glb_xyz" Value="9"/>
        <OTHER ID="glb_rpc" Value="0"/>
        </kx7settings>)");
    const auto s = Settings::Read(folder.File(Settings::kFileName));
    EXPECT_EQ(s.receiveProgramChange, 1);
    EXPECT_EQ(s.sustainPedalMode, 2); // the later element wins
    EXPECT_EQ(s.outputLevel, 0);      // "Value" missing: 0; the upper-case id names nothing
    EXPECT_EQ(s.editWindowOnTop, 0);  // not a number
}

TEST(Settings, OutputLevelSetsTheGainInStepsOfAQuarterOctave)
{
    // Each step multiplies the gain by the fourth root of two, about 1.5 dB, with level 2 as
    // unity. Level 0 is two steps down, 2^(-2/4) = 0.7071, and level 3 is one step up, 2^(1/4) =
    // 1.1892.
    const std::pair<int, float> cases[] = {
        {0, 0.70710677f}, {1, 0.84089643f}, {2, 1.0f}, {3, 1.1892071f}, {4, 1.4142135f}};
    for (auto [level, gain] : cases)
    {
        Settings s;
        s.outputLevel = level;
        EXPECT_FLOAT_EQ(s.OutputLevelGain(), gain) << level;
    }
}

TEST(Settings, TheProcessorAppliesThemBeforeTheFirstBlock)
{
    TestDataFolder folder;
    folder.Write(Settings::kFileName,
                 R"(<KX7SETTINGS><SETTING ID="glb_ewt" Value="1"/><SETTING ID="glb_olv" Value="0"/></KX7SETTINGS>)");
    auto p = folder.MakeProcessor();
    EXPECT_EQ(p->GetSettings().editWindowOnTop, 1);
    EXPECT_EQ(p->GetSettings().receiveProgramChange, 0);
    // Neither prepareToPlay nor a block has run yet, so the gain must have reached the signal
    // chain during construction.
    EXPECT_EQ(p->GetSignalChain().OutputLevelGain(), 0.70710677f);
}

TEST(MidiMap, DefaultsFollowTheTable)
{
    MidiMap map;
    for (int i = 0; i < kNumParams; ++i)
    {
        EXPECT_EQ(map[i].cc, FxParams[i].midiCC) << i;
        EXPECT_EQ(map[i].channel, 0);
        EXPECT_EQ(map[i].min, 0);
        EXPECT_EQ(map[i].max, 127);
    }
}

TEST(MidiMap, FileReplacesWholeEntriesAndIgnoresTheRest)
{
    TestDataFolder folder;
    // Root and element names may be in any case, but ids must match exactly: "VEQ_VOL" with CC 99
    // must not touch Volume. The second rev_lv element has no Channel, so a result of 0 instead of
    // the earlier 1 shows that entries are replaced and not merged.
    folder.Write(MidiMap::kFileName, R"(<Kx7MidiMap>
        <param ID="rot_dr" CC="20" Channel="3" Min="10" Max="90"/>
        <PARAM ID="rev_lv" CC="30" Channel="1" Min="0" Max="127"/>
        <PARAM ID="rev_lv" CC="31" Min="5" Max="6"/>
        <PARAM ID="veq_vol" Channel="2" Min="0" Max="127"/>
        <PARAM ID="VEQ_VOL" CC="99" Min="0" Max="127"/>
        <PARAM CC="98" Min="0" Max="127"/>
        <PARAM ID="rot_hs" CC="x12" Min="0" Max="127"/>
        <PARAM ID="rot_bs" CC="21"/>
        <OTHER ID="rot_sw" CC="50" Min="0" Max="127"/>
        </Kx7MidiMap>)");
    MidiMap map;
    map.Read(folder.File(MidiMap::kFileName));

    struct Expected
    {
        int index;
        MidiMapEntry entry;
    };
    // Each entry lists controller, channel, min and max. The last two rows are parameters that no
    // PARAM element names, so they still hold the table's defaults.
    const Expected cases[] = {
        {kDrive, {20, 3, 10, 90}},    {kReverbLevel, {31, 0, 5, 6}}, // the later element replaces the whole entry
        {kVolume, {0, 2, 0, 127}},                                   // no "CC": controller 0
        {kHornSlow, {0, 0, 0, 127}},                                 // a non-numeric value reads as 0
        {kBassSlow, {21, 0, 0, 0}},                                  // no "Min"/"Max": an empty range
        {kRotaryOn, {85, 0, 0, 127}},                                // other elements are ignored
        {kSlowFast, {1, 0, 0, 127}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(FxParams[c.index].id);
        EXPECT_EQ(map[c.index].cc, c.entry.cc);
        EXPECT_EQ(map[c.index].channel, c.entry.channel);
        EXPECT_EQ(map[c.index].min, c.entry.min);
        EXPECT_EQ(map[c.index].max, c.entry.max);
    }
}

TEST(MidiMap, WrongRootOrMalformedFileKeepsTheDefaults)
{
    TestDataFolder folder;
    for (const char* text : {"<MIDIMAP><PARAM ID=\"rot_dr\" CC=\"20\" Min=\"0\" Max=\"127\"/></MIDIMAP>",
                             "<KX7MIDIMAP><PARAM ID=\"rot_dr\" CC=\"20\"", ""})
    {
        // The first two texts would move Drive to controller 20 if their entries were used. The
        // map is new for each text, so one case cannot hide another.
        folder.Write(MidiMap::kFileName, text);
        MidiMap map;
        map.Read(folder.File(MidiMap::kFileName));
        EXPECT_EQ(map[kDrive].cc, 76) << text;
    }
}

TEST(MidiMap, MapValueCoversRangeInversionAndEmptyRanges)
{
    struct Case
    {
        MidiMapEntry entry;
        int x;
        int out;
    };
    // The range min..max is stretched over 0..127 and the fraction dropped: with 20..100, an input
    // of 60 gives 40 * 127 / 80 = 63.5, so 63. Inputs outside the range give its end values. A min
    // above max turns the direction round, so with 127..0 an input of 64 gives 63.
    const Case cases[] = {
        {{1, 0, 0, 127}, 0, 0},      {{1, 0, 0, 127}, 100, 100},  {{1, 0, 0, 127}, 127, 127},
        {{1, 0, 20, 100}, 0, 0},     {{1, 0, 20, 100}, 20, 0},    {{1, 0, 20, 100}, 60, 63},
        {{1, 0, 20, 100}, 100, 127}, {{1, 0, 20, 100}, 127, 127}, {{1, 0, 127, 0}, 0, 127},
        {{1, 0, 127, 0}, 127, 0},    {{1, 0, 127, 0}, 64, 63},    {{1, 0, -100000, 100000}, 127, 63},
    };
    for (const auto& c : cases)
    {
        // Starts at a value outside 0..127, so a call that returned true without writing a result
        // would fail the comparison.
        int out = -1;
        ASSERT_TRUE(MidiMap::MapValue(c.entry, c.x, out));
        EXPECT_EQ(out, c.out) << c.entry.min << ".." << c.entry.max << " x=" << c.x;
    }
    int out = -1;
    // With min equal to max there is no width to divide by, so the call reports failure and the
    // caller must not use the output.
    EXPECT_FALSE(MidiMap::MapValue({1, 0, 50, 50}, 60, out));

    // A range wider than int must neither overflow nor leave 0..127.
    ASSERT_TRUE(MidiMap::MapValue({1, 0, INT_MIN, INT_MAX}, 127, out));
    // The width here is 4294967295, and scaling by 127 makes the product larger still, so both
    // need more than 32 bits. Only the bounds are checked, not the exact result.
    EXPECT_GE(out, 0);
    EXPECT_LE(out, 127);
}

TEST(MidiMap, TheProcessorReadsItsDataFolder)
{
    TestDataFolder folder;
    folder.Write(MidiMap::kFileName,
                 R"(<KX7MIDIMAP><PARAM ID="rot_am" CC="12" Channel="0" Min="0" Max="127"/></KX7MIDIMAP>)");
    auto p = folder.MakeProcessor();
    EXPECT_EQ(p->GetMidiMap()[kAmbience].cc, 12);
    // Volume is not in the file, so it keeps controller 7 from the table.
    EXPECT_EQ(p->GetMidiMap()[kVolume].cc, 7);
}

TEST(UserDataExamples, TheInstalledExamplesHoldExactlyTheDefaults)
{
    const juce::File presets(ZEL_PRESETS_DIR);
    const auto s = Settings::Read(presets.getChildFile(Settings::kFileName));
    EXPECT_EQ(s.receiveProgramChange, 0);
    EXPECT_EQ(s.sustainPedalMode, 0);
    EXPECT_EQ(s.outputLevel, 2);
    EXPECT_EQ(s.editWindowOnTop, 0);

    // An entry of the example must replace the default with the same values;
    // a dropped element would leave the default and not be noticed, so each
    // parameter is checked for an element of its own.
    MidiMap fromFile;
    // None of the defaults has -2 as its channel, min or max, so a parameter without an element in
    // the file is bound to fail the comparison below.
    for (int i = 0; i < kNumParams; ++i)
        fromFile[i] = {-2, -2, -2, -2};
    fromFile.Read(presets.getChildFile(MidiMap::kFileName));
    // A newly built map that reads no file, used as the reference.
    const MidiMap defaults;
    for (int i = 0; i < kNumParams; ++i)
    {
        SCOPED_TRACE(FxParams[i].id);
        EXPECT_EQ(fromFile[i].cc, defaults[i].cc);
        EXPECT_EQ(fromFile[i].channel, defaults[i].channel);
        EXPECT_EQ(fromFile[i].min, defaults[i].min);
        EXPECT_EQ(fromFile[i].max, defaults[i].max);
    }
}
