/*
 * Tests how the processor loads a bank of programs from its data folder, falls back to the factory
 * bank, applies a program to the parameters, tells the host and renames programs. A typical test
 * fills a TestBank, writes it to a TestDataFolder, then builds a processor on that folder. The
 * order matters, because the bank is read and program 0 applied during construction. The factory
 * bank file named by the build serves as the reference for the fallback. The tests of the hold
 * after a state restore replace real time with TestClock::now, a shared value that they set before
 * use.
 */
#include "ControlTestSupport.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace NALU52param;

namespace
{
// Counts only the notices that report a program change. A test that registers one on a processor
// must remove it before returning, because the counter is declared after the processor and so is
// destroyed first.
struct ProgramChangeCounter : juce::AudioProcessorListener
{
    int count = 0;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // The processor may send the same callback for other changes, such as latency or parameter
        // info, and those must not disturb the count.
        if (details.programChanged)
            ++count;
    }
};

// Checks the whole parameter table, not just the listed indices, so a recall that moves a
// parameter it should leave at its default fails too. If an index is listed twice, the last pair
// wins.
void ExpectDefaultsExcept(const ZelRotaryAudioProcessor& p, std::initializer_list<std::pair<int, int>> changed)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        int expected = FxParams[i].defaultValue;
        for (auto [index, value] : changed)
            if (index == i)
                expected = value;
        EXPECT_EQ(IntegerValue(p, i), expected) << FxParams[i].id;
    }
}

// Program 3: Volume and Drive only; program 5: Level, with an entry the
// table does not know and a second Level entry that wins.
TestBank MakeBank()
{
    // Programs not set here stay nameless, and the renaming test relies on that for 4 and 8.
    // Program 0 has one entry that differs from the defaults, which makes its application at
    // construction visible.
    TestBank bank;
    bank.SetName(0, "First");
    bank.AddEntry(0, "rot_am", 10);
    bank.SetName(3, "Volume and Drive");
    bank.AddEntry(3, "veq_vol", 100);
    bank.AddEntry(3, "rot_dr", 90);
    bank.SetName(5, "Caf\xe9"); // Latin-1
    bank.AddEntry(5, "rev_lv", 3);
    bank.AddEntry(5, "xyz_no", 50);
    bank.AddEntry(5, "", 50);
    bank.AddEntry(5, "rev_lv", 70);
    return bank;
}
} // namespace

namespace
{
// The bank file the build writes from the preset list, as records.
std::vector<ZelPrograms::ProgramRecord> FactoryRecords()
{
    juce::MemoryBlock data;
    EXPECT_TRUE(juce::File(ZEL_FACTORY_BANK_FILE).loadFileAsData(data));
    // The size is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. The function therefore goes on after a failure, and the copy below has to cope with a
    // short or long file.
    EXPECT_EQ(data.getSize(), ZelPrograms::kBankFileSize);
    std::vector<ZelPrograms::ProgramRecord> records(ZelPrograms::kNumPrograms);
    // The smaller of the two sizes bounds the copy, so a short file is not read past its end and a
    // long one is cut at the bank size. Records that get no data keep the zeros the vector gave
    // them.
    std::memcpy(records.data(), data.getData(), std::min(data.getSize(), ZelPrograms::kBankFileSize));
    return records;
}

// Every program named as in the factory bank, and program 0's entries applied.
void ExpectFactoryPrograms(ZelRotaryAudioProcessor& p)
{
    // Compares with the bank file rather than with fixed names, so the preset list can change
    // without touching this check. Parameters that program 0 does not list are not looked at.
    const auto factory = FactoryRecords();
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(p.GetPrograms().GetName(i), juce::String(factory[static_cast<size_t>(i)].name)) << i;
    EXPECT_EQ(p.getCurrentProgram(), 0);
    for (const auto& entry : factory[0].entries)
    {
        // An id that starts with a zero byte marks an unused slot. Each used slot is compared with
        // the final parameter value, so the check needs a first program that does not give one id
        // two different values.
        if (entry.id[0] != 0)
        {
            EXPECT_EQ(IntegerValue(p, FindParamIndex(entry.id)), entry.value) << entry.id;
        }
    }
}
} // namespace

TEST(Programs, WithoutAUserBankTheFactoryProgramsStandIn)
{
    // An empty folder, and a folder that does not exist at all.
    TestDataFolder folder;
    // This path is only put together, never created. Both paths end in a slash, the form in which
    // the constructor is given its data folder here.
    const auto missing = folder.File("no such folder").getFullPathName() + "/";
    for (const auto& dataFolder : {folder.File("").getFullPathName() + "/", missing})
    {
        SCOPED_TRACE(dataFolder);
        ZelRotaryAudioProcessor p(dataFolder);
        EXPECT_EQ(p.getNumPrograms(), 128);
        ExpectFactoryPrograms(p);
        // Having no user bank is a normal state and must stay distinct from having one that cannot
        // be used.
        EXPECT_FALSE(p.GetPrograms().UserBankDamaged());
        for (int i = 0; i < 128; ++i)
            EXPECT_TRUE(p.getProgramName(i).isNotEmpty()) << i;
    }
}

TEST(Programs, TheBuiltInBankIsTheGeneratedBankFile)
{
    const auto factory = FactoryRecords();
    ProgramBank bank;
    // Compares whole records byte by byte, so a difference in the tag, an entry or the bytes after
    // a name's terminator counts as well as one in the visible text.
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(std::memcmp(&bank.Record(i), &factory[static_cast<size_t>(i)], sizeof(ZelPrograms::ProgramRecord)), 0)
            << i;
}

// A bank file that is there but cannot be used: the factory programs stand
// in, so the host never sees a nameless list, and the damage is reported.
TEST(Programs, ADamagedUserBankLeavesTheFactoryProgramsAndIsReported)
{
    struct Case
    {
        const char* what;
        size_t size;
        int32_t tag;
        bool asFolder;
    };
    // The tag is set on the first record only. In the first and last rows it plays no part, since
    // no record is written. "One byte long" means one byte too long.
    const Case cases[] = {
        {"empty file", 0, ZelPrograms::kRecordTag, false},
        {"truncated", ZelPrograms::kBankFileSize / 2, ZelPrograms::kRecordTag, false},
        {"one byte long", ZelPrograms::kBankFileSize + 1, ZelPrograms::kRecordTag, false},
        {"untagged", ZelPrograms::kBankFileSize, 0, false},
        {"a folder in its place", 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestDataFolder folder;
        if (c.asFolder)
            folder.File(ZelPrograms::kBankFileName).createDirectory();
        else if (c.size == 0)
            folder.File(ZelPrograms::kBankFileName).create();
        else
        {
            // The bank is a good one apart from the size or tag under test. If it were accepted
            // after all, its names and its Ambience of 10 would show up in the factory check.
            auto bank = MakeBank();
            bank.records[0].tag = c.tag;
            bank.WriteTo(folder, c.size);
        }
        auto p = folder.MakeProcessor();
        EXPECT_TRUE(p->GetPrograms().UserBankDamaged());
        ExpectFactoryPrograms(*p);
    }
}

TEST(Programs, ABankIsLoadedAndProgramZeroAppliedAtConstruction)
{
    TestDataFolder folder;
    MakeBank().WriteTo(folder);
    auto p = folder.MakeProcessor();
    EXPECT_EQ(p->getCurrentProgram(), 0);
    EXPECT_EQ(p->getProgramName(0), "First");
    EXPECT_EQ(p->getProgramName(5), juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9")));
    ExpectDefaultsExcept(*p, {{kAmbience, 10}});
    EXPECT_EQ(p->GetSignalChain().LastValue(kAmbience), 10); // reached the new core
}

TEST(Programs, SelectingSetsDefaultsThenEntries)
{
    TestDataFolder folder;
    MakeBank().WriteTo(folder);
    auto p = folder.MakeProcessor();
    // Program 3 does not mention Noises, so only the step that sets defaults can undo this change.
    // The recall of program 5 further down must likewise clear the Volume and Drive left by
    // program 3.
    Param(*p, kNoises).setValue(1.0f);
    p->setCurrentProgram(3);
    ExpectDefaultsExcept(*p, {{kVolume, 100}, {kDrive, 90}});
    p->setCurrentProgram(5);
    ExpectDefaultsExcept(*p, {{kReverbLevel, 70}});
}

TEST(Programs, BanksOfTheWrongSizeOrTagAreIgnored)
{
    struct Case
    {
        const char* what;
        size_t size;
        int32_t tag0;
        int32_t tag1;
        bool accepted;
    };
    // In the "wrong tag" row the second record carries the valid tag, which must not rescue the
    // file. The last row is the reverse: a bad tag in the second record does no harm.
    const Case cases[] = {
        {"exact", ZelPrograms::kBankFileSize, ZelPrograms::kRecordTag, 0, true},
        {"one byte short", ZelPrograms::kBankFileSize - 1, ZelPrograms::kRecordTag, 0, false},
        {"one byte long", ZelPrograms::kBankFileSize + 1, ZelPrograms::kRecordTag, 0, false},
        {"wrong tag", ZelPrograms::kBankFileSize, 0x3237584B, ZelPrograms::kRecordTag, false},
        {"only the first tag counts", ZelPrograms::kBankFileSize, ZelPrograms::kRecordTag, 12345, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestDataFolder folder;
        auto bank = MakeBank();
        bank.records[0].tag = c.tag0;
        bank.records[1].tag = c.tag1;
        bank.WriteTo(folder, c.size);
        auto p = folder.MakeProcessor();
        const auto factory = FactoryRecords();
        // Program 3 has a name of its own in the test bank, so its name tells which of the two
        // banks is in use.
        EXPECT_EQ(p->getProgramName(3), c.accepted ? "Volume and Drive" : juce::String(factory[3].name));
        EXPECT_EQ(p->GetPrograms().UserBankDamaged(), !c.accepted);
        if (c.accepted)
            EXPECT_EQ(IntegerValue(*p, kAmbience), 10);
        else
            ExpectFactoryPrograms(*p);
    }
}

TEST(Programs, AnEntryIdWithoutTerminatorIsReadWithinItsField)
{
    TestDataFolder folder;
    auto bank = MakeBank();
    // Program 0 uses one entry, for Ambience, and this is the slot after it. The filled id matches
    // no parameter, so its value of 5 must go nowhere while the entry before it still applies.
    auto& entry = bank.records[0].entries[1];
    std::memset(entry.id, 'r', sizeof(entry.id)); // 16 bytes, no terminator
    entry.value = 5;
    bank.WriteTo(folder);
    auto p = folder.MakeProcessor();
    ExpectDefaultsExcept(*p, {{kAmbience, 10}});
}

TEST(Programs, HostIsToldOfEachNewProgramOnly)
{
    TestDataFolder folder;
    MakeBank().WriteTo(folder);
    auto p = folder.MakeProcessor();
    ProgramChangeCounter counter;
    p->addListener(&counter);

    p->setCurrentProgram(0); // already current: nothing at all
    EXPECT_EQ(counter.count, 0);
    p->setCurrentProgram(3);
    EXPECT_EQ(counter.count, 1);
    // Indices just outside 0..127 are ignored: the current program stays 3 and the host hears
    // nothing.
    p->setCurrentProgram(128);
    p->setCurrentProgram(-1);
    EXPECT_EQ(p->getCurrentProgram(), 3);
    EXPECT_EQ(counter.count, 1);

    // Off the message thread the notice waits for the message thread's
    // timer, and comes once.
    std::thread([&] { p->setCurrentProgram(5); }).join();
    // The new index is visible as soon as the other thread has finished, but the count is still 1
    // because this thread has not yet run its message loop.
    EXPECT_EQ(p->getCurrentProgram(), 5);
    EXPECT_EQ(counter.count, 1);
    // Pumps until the notice arrives, with a limit of 500 rounds so that a lost notice fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && counter.count < 2; ++i)
        editortest::PumpMessages(10);
    EXPECT_EQ(counter.count, 2);
    // Keeps the loop running a while longer, so that a second notice for the same change would be
    // caught.
    editortest::PumpMessages(100);
    EXPECT_EQ(counter.count, 2);
    p->removeListener(&counter);
}

TEST(Programs, TheHoldAfterARestoreLastsTwoHundredMs)
{
    struct Case
    {
        int64_t restoredAt;
        int64_t now;
        bool holds;
    };
    // The hold covers 0 to 199 ms after the restore: at 1199 it still holds, at 1200 it has ended.
    // At 999 the elapsed time is -1 ms, which must not count as being within the window.
    const Case cases[] = {
        {1000, 1000, true},  {1000, 1050, true},  {1000, 1199, true},
        {1000, 1200, false}, {1000, 1250, false}, {1000, 999, false}, // a clock set back holds nothing
    };
    for (const auto& c : cases)
    {
        TestClock::now = c.restoredAt;
        ProgramHold hold(TestClock::Read);
        EXPECT_FALSE(hold.Holds()) << "nothing restored yet";
        hold.StateRestored();
        TestClock::now = c.now;
        EXPECT_EQ(hold.Holds(), c.holds) << c.restoredAt << " " << c.now;
    }
}

TEST(Programs, WithinTwoHundredMsOfARestoreOnlyTheIndexChanges)
{
    TestDataFolder folder;
    MakeBank().WriteTo(folder);
    // The clock must be set before the processor is built and only moves when the test moves it,
    // so the spans below are exact however slowly the test runs.
    TestClock::now = 50000;
    auto p = folder.MakeProcessor(TestClock::Read);
    juce::MemoryBlock state;
    // A Drive value that no program in the bank sets. Finding it unchanged later proves that the
    // held recall applied neither defaults nor entries.
    Param(*p, kDrive).setValue(0.25f);
    p->getStateInformation(state);
    const auto restore = [&] { p->setStateInformation(state.getData(), static_cast<int>(state.getSize())); };
    restore();

    ProgramChangeCounter counter;
    p->addListener(&counter);
    // 50 ms after the restore. The host asked for program 3 and is told of it, but its Volume of
    // 100 and Drive of 90 must not overwrite the restored state.
    TestClock::now += 50;
    p->setCurrentProgram(3);
    EXPECT_EQ(p->getCurrentProgram(), 3);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Param(*p, kDrive).getValue(), 0.25f);
    EXPECT_EQ(IntegerValue(*p, kVolume), 64);

    // Now 250 ms after the restore, so the hold is over and a recall sets the parameters again.
    TestClock::now += 200;
    p->setCurrentProgram(5);
    ExpectDefaultsExcept(*p, {{kReverbLevel, 70}});

    // A clock set back after the restore does not hold programs back.
    restore();
    TestClock::now -= 60000;
    p->setCurrentProgram(3);
    ExpectDefaultsExcept(*p, {{kVolume, 100}, {kDrive, 90}});
    p->removeListener(&counter);
}

TEST(Programs, NamesChangeInMemoryWithinTheField)
{
    TestDataFolder folder;
    MakeBank().WriteTo(folder);
    auto p = folder.MakeProcessor();

    p->changeProgramName(3, "Renamed");
    EXPECT_EQ(p->getProgramName(3), "Renamed");
    EXPECT_EQ(p->getProgramName(4), "");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // next letter, "e", is one.
    const auto nonAscii = juce::String(juce::CharPointer_UTF8("Gr\xc3\xbc\xc3\x9f"
                                                              "e \xe2\x82\xac"));
    p->changeProgramName(4, nonAscii);
    EXPECT_EQ(p->getProgramName(4), nonAscii);

    // 286 ASCII bytes and a two-byte character: the character does not fit
    // with the terminator and is left out whole.
    const auto longName = juce::String::repeatedString("a", 286) + juce::String(juce::CharPointer_UTF8("\xc3\xa9zz"));
    // The field takes 287 bytes and a terminator. After 286 letters one byte is free, too little
    // for the two-byte character. The "zz" behind it is dropped as well, though one "z" would fit.
    p->changeProgramName(6, longName);
    EXPECT_EQ(p->getProgramName(6), juce::String::repeatedString("a", 286));
    p->changeProgramName(7, juce::String::repeatedString("b", 1000));
    EXPECT_EQ(p->getProgramName(7), juce::String::repeatedString("b", 287));
    EXPECT_EQ(p->getProgramName(8), ""); // the neighbour is untouched

    // Bytes that only look like UTF-8 (an overlong form, a surrogate) are
    // Latin-1, and such a name, stored back, reads as itself.
    TestBank odd;
    // Split for the same reason as above: "abc" would otherwise be read as part of the last
    // escape.
    odd.SetName(0, "x\xe0\x97\xa3"
                   "abc");
    odd.SetName(1, "\xed\xa0\x80z");
    TestDataFolder oddFolder;
    odd.WriteTo(oddFolder);
    auto q = oddFolder.MakeProcessor();
    // The expected names hold one character for each byte, which is how Latin-1 maps to Unicode.
    const juce::juce_wchar overlong[] = {'x', 0xe0, 0x97, 0xa3, 'a', 'b', 'c', 0};
    const juce::juce_wchar surrogate[] = {0xed, 0xa0, 0x80, 'z', 0};
    EXPECT_EQ(q->getProgramName(0), juce::String(juce::CharPointer_UTF32(overlong)));
    EXPECT_EQ(q->getProgramName(1), juce::String(juce::CharPointer_UTF32(surrogate)));
    for (int i : {0, 1})
    {
        // Reads the name, stores it and reads it again. The second reading must not change it,
        // although it was first decoded from Latin-1 bytes.
        const auto name = q->getProgramName(i);
        q->changeProgramName(i, name);
        EXPECT_EQ(q->getProgramName(i), name);
    }

    p->changeProgramName(128, "x");
    p->changeProgramName(-1, "x");
    EXPECT_EQ(p->getProgramName(128), "");
    EXPECT_EQ(p->getProgramName(-1), "");

    // The file is never written.
    TestDataFolder reference;
    MakeBank().WriteTo(reference);
    EXPECT_TRUE(
        folder.File(ZelPrograms::kBankFileName).hasIdenticalContentTo(reference.File(ZelPrograms::kBankFileName)));
}

TEST(Programs, FactoryBankHas128NamedProgramsAndStartsWithTheFirst)
{
    const juce::File built(ZEL_FACTORY_BANK_FILE);
    ASSERT_TRUE(built.existsAsFile());
    // The generated file is copied in as a user bank, so this test takes it through the file
    // loader rather than the built-in copy.
    TestDataFolder folder;
    ASSERT_TRUE(built.copyFileTo(folder.File(ZelPrograms::kBankFileName)));
    auto p = folder.MakeProcessor();

    juce::StringArray names;
    for (int i = 0; i < 128; ++i)
    {
        const auto name = p->getProgramName(i);
        EXPECT_TRUE(name.isNotEmpty()) << i;
        EXPECT_LT(name.length(), 24) << i;
        // Duplicates are not added, so a final count of 128 proves that no two names are the same.
        names.addIfNotAlreadyThere(name);
    }
    EXPECT_EQ(names.size(), 128);

    juce::MemoryBlock data;
    ASSERT_TRUE(built.loadFileAsData(data));
    const auto& first = *static_cast<const ZelPrograms::ProgramRecord*>(data.getData());
    int numEntries = 0;
    for (const auto& entry : first.entries)
        if (entry.id[0] != 0)
        {
            ++numEntries;
            EXPECT_EQ(IntegerValue(*p, FindParamIndex(entry.id)), entry.value) << entry.id;
        }
    // Without this, a first program with no entries would pass the loop above with nothing
    // checked.
    EXPECT_GT(numEntries, 0);
}
