/*
 * Prints what a loaded plug-in says about itself to stdout, one fact per line. Nothing is kept
 * between calls: the values shown are those the plug-in holds at that moment, so the caller
 * decides by its order of calls whether defaults or restored settings appear. Parameters are
 * matched to table rows through HostedPlugin, which adds ids and integer values to the plug-in's
 * own figures.
 */
#include "InfoReport.h"

#include "HostedPlugin.h"
#include "params/ParamValues.h"
#include "ParameterSetting.h"

#include <algorithm>
#include <cstdio>

namespace zelrender
{
namespace
{
void Line(const juce::String& text)
{
    // The text is an argument and not the format, so a percent sign in a plug-in's name prints as
    // it is.
    std::printf("%s\n", text.toRawUTF8());
}

juce::String Quoted(const juce::String& text)
{
    return "\"" + text + "\"";
}

juce::String Number(float value)
{
    // Nine significant digits are enough to read the same float back; the longest such text, with
    // sign and exponent, fits well within 32 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

const char* YesNo(bool b)
{
    return b ? "yes" : "no";
}

void PrintLayout(juce::AudioPluginInstance& instance, const char* name, const juce::AudioChannelSet& in,
                 const juce::AudioChannelSet& out)
{
    // The layout has one bus each way, so a plug-in with another number of buses shows as refused.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    Line(juce::String("layout ") + name + (instance.checkBusesLayoutSupported(layout) ? " accepted" : " refused"));
}

void PrintBuses(juce::AudioPluginInstance& instance, bool isInput)
{
    // Buses print in the plug-in's own order; a side without buses prints no line.
    for (int i = 0; i < instance.getBusCount(isInput); ++i)
    {
        const auto* bus = instance.getBus(isInput, i);
        Line(juce::String(isInput ? "input-bus " : "output-bus ") + juce::String(i) + " " + Quoted(bus->getName())
             + " channels=" + juce::String(bus->getNumberOfChannels()));
    }
}

// Table parameters carry their id and integer values; the ones the plug-in
// framework adds show "-" instead.
void PrintParameter(const juce::AudioProcessorParameter& p)
{
    // The row is -1 for a parameter outside the table. Each use of FxParams or TableId below must
    // stay behind the row >= 0 test.
    const int row = HostedPlugin::TableIndexOf(p);
    juce::String line = "param " + juce::String(p.getParameterIndex()) + " "
                        + (row >= 0 ? TableId(row) : juce::String("-")) + " " + Quoted(p.getName(1024))
                        + " default=" + Number(p.getDefaultValue());
    // Only a table row has a maxValue to scale with. With a maxValue of 127, a normalised
    // 0.503937006 stands for the integer 64, since 64 / 127 gives that fraction.
    if (row >= 0)
        line << " default_int="
             << NALU52param::ToIntegerValue(NALU52param::FxParams[row].maxValue, p.getDefaultValue());
    line << " value=" << Number(p.getValue());
    if (row >= 0)
        line << " value_int=" << NALU52param::ToIntegerValue(NALU52param::FxParams[row].maxValue, p.getValue());
    line << " text=" << Quoted(p.getCurrentValueAsText());
    Line(line);
}
} // namespace

void PrintIdentityAndLayouts(HostedPlugin& plugin)
{
    const auto& d = plugin.Description();
    auto& instance = plugin.Instance();
    Line("name " + Quoted(d.name));
    Line("vendor " + Quoted(d.manufacturerName));
    Line("version " + Quoted(d.version));
    Line("category " + Quoted(d.category));
    Line("format " + d.pluginFormatName);
    Line(juce::String("accepts-midi ") + YesNo(instance.acceptsMidi()));
    Line(juce::String("produces-midi ") + YesNo(instance.producesMidi()));
    PrintBuses(instance, true);
    PrintBuses(instance, false);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    PrintLayout(instance, "stereo->stereo", stereo, stereo);
    PrintLayout(instance, "mono->stereo", mono, stereo);
    PrintLayout(instance, "mono->mono", mono, mono);
    PrintLayout(instance, "stereo->mono", stereo, mono);
}

void PrintProgramsAndParameters(HostedPlugin& plugin)
{
    auto& instance = plugin.Instance();
    Line("programs " + juce::String(instance.getNumPrograms()));
    for (int i = 0; i < instance.getNumPrograms(); ++i)
        Line("program " + juce::String(i) + " " + Quoted(instance.getProgramName(i)));
    Line("current-program " + juce::String(instance.getCurrentProgram()));

    // Controllers that only carry MIDI (not automatable) are counted, not listed.
    const auto& params = instance.getParameters();
    // Counted ahead of the loop because the count is printed before the list. Both must use the
    // same isAutomatable test, or the number would not match the param lines that follow. Listed
    // parameters keep their plug-in index, so the printed indices can have gaps.
    const auto listed = std::count_if(params.begin(), params.end(), [](auto* p) { return p->isAutomatable(); });
    Line("params " + juce::String(listed));
    for (const auto* p : params)
        if (p->isAutomatable())
            PrintParameter(*p);
    Line("hidden-params " + juce::String(params.size() - listed));

    // The parameter the host's own bypass switch drives.
    if (const auto* bypass = instance.getBypassParameter())
        Line("bypass-param " + juce::String(bypass->getParameterIndex()) + " " + Quoted(bypass->getName(1024)));
    else
        Line("bypass-param none");
}
// Takes the number and not the plug-in, as the caller gets it from its session.
void PrintLatency(int frames)
{
    Line("latency " + juce::String(frames));
}
} // namespace zelrender
