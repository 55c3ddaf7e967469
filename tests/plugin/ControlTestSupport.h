#pragma once

#include "PluginProcessor.h"
#include "control/ProgramRecord.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// A data folder of its own for each test, never the user's real one.
class TestDataFolder
{
public:
    TestDataFolder() : folder(juce::File::createTempFile("zel-data")) { folder.createDirectory(); }
    ~TestDataFolder() { folder.deleteRecursively(); }

    juce::File File(const char* name) const { return folder.getChildFile(name); }
    void Write(const char* name, const juce::String& text) const { File(name).replaceWithText(text); }
    void Write(const char* name, const void* data, size_t size) const { File(name).replaceWithData(data, size); }

    std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor() const
    {
        return std::make_unique<ZelRotaryAudioProcessor>(folder.getFullPathName() + "/");
    }
    // Reading the time from a test's own clock.
    std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor(ProgramHold::Clock clock) const
    {
        return std::make_unique<ZelRotaryAudioProcessor>(folder.getFullPathName() + "/", clock);
    }

private:
    juce::File folder;
};

// A clock that stands still until a test moves it.
struct TestClock
{
    static inline int64_t now = 0;
    static int64_t Read() { return now; }
};

// A bank in memory: every record zero, the first one tagged.
struct TestBank
{
    std::vector<ZelPrograms::ProgramRecord> records =
        std::vector<ZelPrograms::ProgramRecord>(ZelPrograms::kNumPrograms);

    TestBank()
    {
        std::memset(records.data(), 0, ZelPrograms::kBankFileSize);
        records[0].tag = ZelPrograms::kRecordTag;
    }

    void SetName(int program, const char* name) { std::strcpy(records[static_cast<size_t>(program)].name, name); }

    void AddEntry(int program, const char* id, int value)
    {
        for (auto& entry : records[static_cast<size_t>(program)].entries)
            if (entry.id[0] == 0)
            {
                std::snprintf(entry.id, sizeof(entry.id), "%s", id);
                entry.value = value;
                return;
            }
    }

    void WriteTo(const TestDataFolder& folder, size_t size = ZelPrograms::kBankFileSize) const
    {
        std::vector<char> bytes(size, 0);
        std::memcpy(bytes.data(), records.data(), std::min(size, ZelPrograms::kBankFileSize));
        folder.Write(ZelPrograms::kBankFileName, bytes.data(), bytes.size());
    }
};

// A parameter as the host holds it, with the plug-in's own calls.
inline ZelRotaryAudioProcessor::ZelParameter& Param(const ZelRotaryAudioProcessor& p, int index)
{
    return static_cast<ZelRotaryAudioProcessor::ZelParameter&>(*p.getParameters()[index]);
}

inline int IntegerValue(const ZelRotaryAudioProcessor& p, int index)
{
    return Param(p, index).IntegerValue();
}

// How many of the values the DSP was last sent lie outside their
// parameter's range.
inline int CountDspValuesOutOfRange(const ZelRotaryAudioProcessor& p)
{
    int out = 0;
    for (int i = 0; i < NALU52param::kNumParams; ++i)
    {
        const int n = p.GetSignalChain().LastValue(i);
        if (n < 0 || n > NALU52param::FxParams[i].maxValue)
            ++out;
    }
    return out;
}
