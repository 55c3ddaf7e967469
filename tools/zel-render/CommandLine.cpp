/*
 * Turns the argument list into an Options value in two passes. The first walks the arguments from
 * left to right, converts and range-checks their values, and counts how often each option appears.
 * The second uses those counts and the resolved mode to refuse options that do not go together, so
 * it has to run after the mode is settled. Errors leave as exceptions; a help request or an empty
 * list returns a default Options, whose mode is Help.
 */
#include "CommandLine.h"

#include "AudioFiles.h"
#include "Numbers.h"
#include "ToolError.h"

#include <algorithm>
#include <limits>
#include <map>

namespace zelrender
{
// A raw string, so the backslash in the Windows path and the line breaks stand as typed. The
// extern declaration in the included header gives this const external linkage. The options,
// defaults and limits named here are plain text and must be kept in step with the parser by hand.
const char* const kUsage =
    R"(usage:
  zel-render [--plugin <bundle.vst3>] --info [setup]
  zel-render [--plugin <bundle.vst3>] (--in <file> | --signal <signal>) --out <file> [setup] [options]
  zel-render --generate <signal> --out <file> [--rate <hz>] [--bits <n>]
  zel-render --compare <a> <b> [--frames <first>:<end>] [--delay <n>]

Without --plugin the bundle installed in the standard VST3 folders is used
(the first of ~/.vst3, /usr/local/lib/vst3, /usr/lib/vst3; on Windows
Common Files\VST3); zel-render says which on stderr.

Files: --in and --compare read WAV (8 to 32-bit integer, 32-bit float), AIFF,
and where this build has them FLAC and Ogg Vorbis. --out writes WAV, or FLAC
where this build reads it, chosen by the name's extension.

signals (generated at --rate, default 44100):
  sine:<freq>:<seconds>[:<amp>]  impulse:<seconds>  noise:<seconds>[:<amp>]
  silence:<seconds>  chord:<seconds>

setup, applied in this order before rendering or printing:
  --defaults                     every parameter to its default, as a host's reset does
  --load-state <file>            restore state bytes saved with --save-state
  --program <n>                  select a program
  --set <id>=<integer>           parameter value in the table's counting, 0..max (repeatable)

options:
  --rate <hz>                    sample rate of generated signals (an input file keeps its own)
  --block <n>                    block size, default 512
  --tail <seconds>               silence appended to an input file; by default the
                                 plug-in's reported tail (the reverb's ring), at most 30 s
  --no-tail                      stop at the input file's end
  --bits <16|24|32>              output samples: 32 is float (WAV only, the WAV default),
                                 16 and 24 integers (24 is the FLAC default)
  --set-at <sample>:<id>=<int>   parameter change landing exactly at that frame (repeatable)
  --cc <sample>:<channel>:<controller>:<value>   MIDI control change (channel 1..16)
  --pc <sample>:<channel>:<program>              MIDI program change
  --save-state <file>            write the plug-in's state after rendering

--delay <n> compares b with a delayed by n frames (silence before a starts).

exit status:
  0  success; with --compare, the selected samples are bit-identical
  1  --compare found a difference
  2  a bad command line (also an output that names an input or the other output)
  3  an input file (audio or state) missing, not a regular file, unreadable, damaged,
     of an unknown format or rate, or a state larger than the plug-in reads
  4  no plug-in bundle found, or it cannot be loaded
  5  an output file cannot be written, or a folder or device has its name
)";

namespace
{
// Passes no exit code, so errors raised through it carry ToolError's default one.
[[noreturn]] void Fail(const juce::String& message)
{
    throw ToolError(message.toStdString());
}

// Both bounds are inclusive. The value is tested as 64 bits before it is narrowed, so a number too
// large for int is reported and not wrapped; the bounds passed in must fit int themselves. For
// --block, 70000 gives "--block 70000 is out of range 1..65536".
int IntegerIn(const juce::String& text, const juce::String& what, int64_t low, int64_t high)
{
    const int64_t value = ParseInteger(text, what);
    if (value < low || value > high)
        Fail(what + " " + juce::String(value) + " is out of range " + juce::String(low) + ".." + juce::String(high));
    return static_cast<int>(value);
}

// Stays 64-bit and has no upper limit, so a position beyond the end of the render is not noticed
// here.
int64_t SamplePosition(const juce::String& text)
{
    const int64_t sample = ParseInteger(text, "sample position");
    if (sample < 0)
        Fail("sample position " + text + " is negative");
    return sample;
}

// Demands the exact number of fields, so callers can index the result with constants: "0:1:7" has
// three and is refused for --cc, which needs four.
juce::StringArray Fields(const juce::String& option, const juce::String& text, int count, const char* form)
{
    juce::StringArray fields = SplitFields(text, ":");
    if (fields.size() != count)
        Fail(option + " \"" + text + "\" is not of the form " + form);
    return fields;
}

ParameterSetting TimedSetting(const juce::String& text)
{
    // Splits at the first colon only: "4800:12=64" becomes position 4800 and setting "12=64".
    const int colon = text.indexOfChar(':');
    if (colon < 0)
        Fail("--set-at \"" + text + "\" is not of the form <sample>:<id>=<integer>");
    ParameterSetting setting = ParseParameterSetting(text.substring(colon + 1));
    // Set after the parse, because ParseParameterSetting returns a whole ParameterSetting and
    // would overwrite it.
    setting.sample = SamplePosition(text.substring(0, colon));
    return setting;
}

// Channels count from 1, as the framework's MIDI messages do, while controller and value are 7-bit
// data and end at 127.
TimedMidi ControlChange(const juce::String& text)
{
    const auto f = Fields("--cc", text, 4, "<sample>:<channel>:<controller>:<value>");
    return {SamplePosition(f[0]), juce::MidiMessage::controllerEvent(IntegerIn(f[1], "MIDI channel", 1, 16),
                                                                     IntegerIn(f[2], "controller number", 0, 127),
                                                                     IntegerIn(f[3], "controller value", 0, 127))};
}

// The program number goes out as given, counted from 0: "0:1:5" sends program 5 on channel 1 at
// frame 0.
TimedMidi ProgramChange(const juce::String& text)
{
    const auto f = Fields("--pc", text, 3, "<sample>:<channel>:<program>");
    return {SamplePosition(f[0]), juce::MidiMessage::programChange(IntegerIn(f[1], "MIDI channel", 1, 16),
                                                                   IntegerIn(f[2], "program number", 0, 127))};
}

// The range is half-open, so "100:200" selects frames 100 to 199.
FrameSelection FrameRange(const juce::String& text, FrameSelection selection)
{
    const auto f = Fields("--frames", text, 2, "<first>:<end>");
    selection.firstFrame = IntegerIn(f[0], "first frame", 0, std::numeric_limits<int>::max());
    // The end must exceed the first frame, which rules out an empty range. The sum is made in 64
    // bits because a first frame at int's maximum would overflow; every end is then out of range.
    selection.endFrame =
        IntegerIn(f[1], "end frame", int64_t{selection.firstFrame} + 1, std::numeric_limits<int>::max());
    return selection;
}

// Walks the argument list, handing out option values with a clear error when
// one is missing.
class ArgumentReader
{
public:
    // Keeps a reference, so the argument list must outlive the reader.
    explicit ArgumentReader(const juce::StringArray& a) : args(a) {}

    bool AtEnd() const { return position >= args.size(); }
    // Moves on without a check of its own; callers ask AtEnd first.
    juce::String Next() { return args[position++]; }

    juce::String ValueOf(const juce::String& option)
    {
        // A word starting with "--" counts as the next option, so "--out --rate" reports a missing
        // value and does not write to a file called "--rate". A single dash passes, which lets
        // "-1" reach the range check and its clearer message.
        if (AtEnd() || args[position].startsWith("--"))
            Fail(option + " needs a value");
        return Next();
    }

private:
    const juce::StringArray& args;
    int position = 0;
};

// Runs from general to specific: repeats first, then the modes with their own short lists, and
// last the rules for rendering. Each mode's block returns, so the code below it can assume that
// mode is ruled out.
void CheckCombination(const Options& o, const std::map<juce::String, int>& seen)
{
    const auto given = [&seen](const char* option) { return seen.count(option) > 0; };

    // Only the four options that append to a list may repeat; for the others a second value would
    // silently replace the first.
    for (const auto& [option, count] : seen)
        if (count > 1 && option != "--set" && option != "--set-at" && option != "--cc" && option != "--pc")
            Fail(option + " is given more than once");

    // Reports the first misfit in the map's sorted order, which need not be the order typed.
    const auto onlyThese = [&seen](std::initializer_list<juce::String> allowed, const char* mode) {
        for (const auto& [option, count] : seen)
            if (std::find(allowed.begin(), allowed.end(), option) == allowed.end())
                Fail(option + " cannot be used with " + mode);
    };
    // If --compare and --generate are both given, the later one sets the mode and the other is
    // refused here because it is not on the list.
    if (o.mode == Mode::Compare)
        return onlyThese({"--compare", "--frames", "--delay"}, "--compare");
    if (o.mode == Mode::Generate)
    {
        onlyThese({"--generate", "--out", "--rate", "--bits"}, "--generate");
        if (o.outputPath.isEmpty())
            Fail("--out <file> is required with --generate");
        return;
    }
    for (const char* option : {"--frames", "--delay"})
        if (given(option))
            Fail(juce::String(option) + " only goes with --compare");
    // Setup options stay allowed, since they change what is printed. Options missing from this
    // list, such as --rate and --block, pass as well.
    if (o.mode == Mode::Info)
    {
        for (const char* option :
             {"--in", "--signal", "--out", "--tail", "--no-tail", "--bits", "--set-at", "--cc", "--pc", "--save-state"})
            if (given(option))
                Fail(juce::String(option) + " cannot be used with --info, which does not render");
        return;
    }

    // The two sides are equal when both are missing and also when both are given, so one test
    // covers both mistakes.
    if (o.inputPath.isEmpty() == o.signal.isEmpty())
        Fail("give exactly one of --in <file> and --signal <signal>");
    if (o.outputPath.isEmpty())
        Fail("--out <file> is required when rendering");
    for (const char* option : {"--tail", "--no-tail"})
        if (given(option) && o.inputPath.isEmpty())
            Fail(juce::String(option) + " only goes with --in; a generated signal has its own length");
    // Both options write tailSeconds, --no-tail as 0, so without this check the later one would
    // win unnoticed.
    if (given("--tail") && given("--no-tail"))
        Fail("give one of --tail and --no-tail");
    if (given("--rate") && !o.inputPath.isEmpty())
        Fail("--rate only goes with --signal; an input file keeps its own rate");
}
} // namespace

Options ParseCommandLine(const juce::StringArray& args)
{
    // The initial mode, Help, also stands for "no mode option seen yet" until the loop is done.
    Options o;
    std::map<juce::String, int> seen;
    ArgumentReader reader(args);
    // Kept apart from the mode so that --info cannot override --compare or --generate, whichever
    // comes first; those modes then refuse it.
    bool info = false;

    while (!reader.AtEnd())
    {
        const juce::String option = reader.Next();
        ++seen[option];

        // Drops what was collected so far. Arguments before it have already been checked, so
        // "--block 0 --help" still fails, while those after it are not read.
        if (option == "--help" || option == "-h")
            return {};
        else if (option == "--info")
            info = true;
        else if (option == "--defaults")
            o.defaults = true;
        else if (option == "--plugin")
            o.pluginPath = reader.ValueOf(option);
        else if (option == "--in")
            o.inputPath = reader.ValueOf(option);
        else if (option == "--signal")
            o.signal = reader.ValueOf(option);
        else if (option == "--out")
            o.outputPath = reader.ValueOf(option);
        else if (option == "--rate")
            o.rate = IntegerIn(reader.ValueOf(option), "--rate", kLowestRate, kHighestRate);
        else if (option == "--block")
            o.blockSize = IntegerIn(reader.ValueOf(option), "--block", 1, 65536);
        else if (option == "--tail")
        {
            o.tailSeconds = ParseNumber(reader.ValueOf(option), "--tail");
            // Both ends are allowed; a tail of 0 has the same effect on tailSeconds as --no-tail.
            if (*o.tailSeconds < 0.0 || *o.tailSeconds > 3600.0)
                Fail("--tail must be within 0..3600 seconds");
        }
        else if (option == "--no-tail")
            o.tailSeconds = 0.0;
        else if (option == "--bits")
        {
            const juce::String bits = reader.ValueOf(option);
            // Compares the text and not a number, so "024" is refused and getIntValue below meets
            // only these three spellings.
            if (bits != "16" && bits != "24" && bits != "32")
                Fail("--bits \"" + bits + "\" is not one of 16, 24, 32");
            o.bits = bits.getIntValue();
        }
        else if (option == "--set")
            o.settings.push_back(ParseParameterSetting(reader.ValueOf(option)));
        else if (option == "--set-at")
            o.schedule.parameterChanges.push_back(TimedSetting(reader.ValueOf(option)));
        else if (option == "--cc")
            o.schedule.midi.push_back(ControlChange(reader.ValueOf(option)));
        else if (option == "--pc")
            o.schedule.midi.push_back(ProgramChange(reader.ValueOf(option)));
        else if (option == "--program")
            o.program = IntegerIn(reader.ValueOf(option), "--program", 0, 1 << 20);
        else if (option == "--load-state")
            o.loadStatePath = reader.ValueOf(option);
        else if (option == "--save-state")
            o.saveStatePath = reader.ValueOf(option);
        else if (option == "--compare")
        {
            o.mode = Mode::Compare;
            // Takes two arguments in order under a single count of --compare; if the second is
            // missing, the error still names --compare.
            o.compareA = reader.ValueOf(option);
            o.compareB = reader.ValueOf(option);
        }
        else if (option == "--frames")
            o.compareFrames = FrameRange(reader.ValueOf(option), o.compareFrames);
        else if (option == "--delay")
            o.compareDelay = IntegerIn(reader.ValueOf(option), option, 0, 1 << 20);
        else if (option == "--generate")
        {
            o.mode = Mode::Generate;
            // Shares the field with --signal; the two cannot collide, because --generate does not
            // admit --signal.
            o.signal = reader.ValueOf(option);
        }
        else
            Fail("unknown argument \"" + option + "\" (see --help)");
    }

    // Must come before the mode is resolved, or an empty list would turn into a render and fail
    // for want of an input.
    if (args.isEmpty())
        return {};
    if (o.mode == Mode::Help)
        o.mode = info ? Mode::Info : Mode::Render;
    CheckCombination(o, seen);
    return o;
}
} // namespace zelrender
