// zel-manualgen fills the user's manual template with the facts the product
// is built from, so that the manual cannot drift from it: the parameter
// table, the factory program list, the settings file's entries and the
// sample-rate conversion the sound engine sets up.
//
// usage: zel-manualgen <template.html> <factory-presets.txt> <Settings.xml> <version> <out.html>
//
// The template holds the prose; each marker @@NAME@@ is replaced by a
// generated table.

#include "params/ParamValues.h"
#include "params/ParamUnits.h"
#include "dsp/HostRateConverter.h"
#include "dsp/OutputStage.h"
#include "dsp/SignalChain.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using NALU52param::FxParam;

// Failure is reported by exception, which main turns into exit code 1. Binary mode keeps the bytes
// as they are, line endings included, and an empty file gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes text fit for element content and for double-quoted attributes. It works byte by byte and
// touches only ASCII characters, so UTF-8 sequences pass through whole. It must run once per text:
// a second pass would turn "&lt;" into "&amp;lt;".
std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}

// The tables' texts are Latin-1; the manual is UTF-8.
std::string Latin1ToUtf8(const char* text)
{
    std::string out;
    for (; *text != 0; ++text)
    {
        // Plain char may be signed, and a negative value would pass the test below as ASCII. The
        // cast gives the range 0 to 255 that the shifts need.
        const auto c = static_cast<unsigned char>(*text);
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            // A Latin-1 code is its own Unicode code point, so two bytes are enough: the top two
            // bits go into the lead byte and the low six into the next. The degree sign 0xB0
            // becomes 0xC2 0xB0.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Takes a raw value on the parameter's scale of 0 to maxValue, normalises it and lets the
// parameter library format it in the parameter's unit. The library's Latin-1 text is converted
// before it is escaped, so callers can put the result straight into the markup.
std::string Quantity(const FxParam& p, int value)
{
    char text[64] = {};
    NALU52param::FormatQuantity(text, sizeof text, p.unit, NALU52param::ToNormalisedValue(p.maxValue, value));
    return Escape(Latin1ToUtf8(text));
}

// A negative index means that the parameter belongs to no named group; such parameters are listed
// under the main window.
std::string GroupTitle(const FxParam& p)
{
    const int group = NALU52param::FindGroupIndex(p.group);
    return group < 0 ? std::string("Main window") : Escape(NALU52param::ParamGroupNames[group].title);
}

// Only a negative midiCC means unassigned; 0 counts as a real controller number, as it does in
// ControllerTable.
std::string Controller(const FxParam& p)
{
    return p.midiCC < 0 ? std::string("none") : std::to_string(p.midiCC);
}

// Builds one row per entry of FxParams in index order, so the Index column is the position in that
// array. Names and help texts pass through Latin1ToUtf8 and Escape, but p.id goes in as it is,
// both as text and within the row's id attribute, so IDs must hold no HTML special characters.
std::string ParameterTable()
{
    std::ostringstream html;
    html << "<table>\n<caption>The " << NALU52param::kNumParams << " parameters</caption>\n"
         << "<thead><tr><th scope=\"col\">Index</th><th scope=\"col\">ID</th><th scope=\"col\">Name</th>"
            "<th scope=\"col\">Section</th><th scope=\"col\">Range</th><th scope=\"col\">Units</th>"
            "<th scope=\"col\">Default</th><th scope=\"col\">MIDI controller</th><th scope=\"col\">What it does</th>"
            "</tr></thead>\n<tbody>\n";
    for (int i = 0; i < NALU52param::kNumParams; ++i)
    {
        const FxParam& p = NALU52param::FxParams[i];
        const bool isSwitch = NALU52param::IsSwitch(p);
        html << "<tr id=\"param-" << p.id << "\"><td>" << i << "</td><td><code>" << p.id
             << "</code></td><th scope=\"row\">" << Escape(Latin1ToUtf8(p.name)) << "</th><td>" << GroupTitle(p)
             << "</td><td>0 to " << p.maxValue << "</td><td>";
        // Switches get fixed wording instead of quantities, and further down their default stays a
        // bare 0 or 1 without a quantity in brackets.
        if (isSwitch)
            html << "switch: 0 off, 1 on";
        else
            html << Quantity(p, 0) << " to " << Quantity(p, p.maxValue);
        html << "</td><td>" << p.defaultValue;
        if (!isSwitch)
            html << " (" << Quantity(p, p.defaultValue) << ")";
        html << "</td><td>" << Controller(p) << "</td><td>";
        // A parameter without help text points the reader to the main-window anchor, which none of
        // the generated tables defines: the template has to supply it.
        if (p.help.text != nullptr)
            html << Escape(Latin1ToUtf8(p.help.text));
        else
            html << "A control of the <a href=\"#main-window\">main window</a>.";
        html << "</td></tr>\n";
    }
    html << "</tbody>\n</table>\n";
    return html.str();
}

// Lists only the parameters that have a controller, sorted by controller number instead of
// parameter index.
std::string ControllerTable()
{
    std::ostringstream html;
    html << "<table>\n<caption>Default MIDI controllers</caption>\n"
            "<thead><tr><th scope=\"col\">Controller</th><th scope=\"col\">Parameter</th></tr></thead>\n<tbody>\n";
    // The map does the sorting and holds one name per controller. If two parameters share a
    // number, the later one in FxParams replaces the earlier.
    std::map<int, std::string> byController;
    for (const auto& p : NALU52param::FxParams)
        if (p.midiCC >= 0)
            byController[p.midiCC] = Escape(Latin1ToUtf8(p.name)) + " (<code>" + p.id + "</code>)";
    for (const auto& [cc, name] : byController)
        html << "<tr><td>" << cc << "</td><td>" << name << "</td></tr>\n";
    html << "</tbody>\n</table>\n";
    return html.str();
}

// The preset list: "program: <name>" blocks, grouped under comment
// headings framed by lines of '='.
std::string ProgramList(const std::string& presetText)
{
    std::vector<std::string> lines;
    std::istringstream in(presetText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The bounds check lets the loop ask about the line after the last one; the line before the
    // first is excluded by the i > 0 test at the call.
    const auto isRule = [&lines](size_t i) { return i < lines.size() && lines[i].rfind("# ===", 0) == 0; };

    std::ostringstream html;
    int number = 0;
    std::string firstName;
    bool inList = false;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        // A heading is a "# " line with a rule directly above and directly below. Other comment
        // lines match neither branch and are skipped.
        if (i > 0 && isRule(i - 1) && isRule(i + 1) && line.rfind("# ", 0) == 0)
        {
            // An open list must end before the heading. The next program line then opens a new
            // one, so a heading without programs leaves no empty list.
            if (inList)
                html << "</ol>\n";
            inList = false;
            html << "<h3>" << Escape(line.substr(2)) << "</h3>\n";
        }
        else if (line.rfind("program:", 0) == 0)
        {
            // "program:" is 8 characters long. For a name of nothing but spaces the search gives
            // npos, and erase then clears the whole string.
            std::string name = line.substr(8);
            name.erase(0, name.find_first_not_of(' '));
            // The count runs on across headings, so each list starts at its first program's
            // number: after a first group of 12 programs, the next list starts at 12.
            if (!inList)
                html << "<ol start=\"" << number << "\">\n";
            inList = true;
            html << "<li>" << Escape(name) << "</li>\n";
            if (number == 0)
                firstName = name;
            ++number;
        }
    }
    if (inList)
        html << "</ol>\n";
    // An empty or wrongly formatted preset file stops the run here, before firstName is used in
    // the introduction.
    if (number == 0)
        throw std::runtime_error("the preset list names no program");
    // The LV2 bundle's labels count from 1 (cmake/Lv2Manifest.cmake): the
    // manual shows how they line up with the numbers used here.
    return "<p>" + std::to_string(number)
           + " programs, numbered from 0 as program changes and <code>zel-render --program</code> count them. "
             "LV2 hosts show each preset with its number counted from 1 in front of the name (“001 "
           + Escape(firstName)
           + "” is program 0), and jalv lists them in an order of its own; the VST3 program list shows the "
             "names.</p>\n"
           + html.str();
}

// Each SETTING element of the example file with the comment above it.
std::string SettingsTable(const std::string& settingsXml)
{
    // The lookahead stops the comment group at the first "-->", so a match cannot swallow several
    // comments. Only white space may stand between comment and element, and ID must come before
    // Value; an entry that differs is left out of the table. Value may be empty, ID may not.
    const std::regex entry(R"re(<!--((?:(?!-->)[\s\S])*)-->\s*<SETTING\s+ID="([^"]+)"\s+Value="([^"]*)"\s*/>)re");
    std::ostringstream html;
    html << "<table>\n<caption>Entries of <code>Settings.xml</code></caption>\n"
            "<thead><tr><th scope=\"col\">ID</th><th scope=\"col\">Default</th><th scope=\"col\">Meaning</th></tr>"
            "</thead>\n<tbody>\n";
    int count = 0;
    for (std::sregex_iterator it(settingsXml.begin(), settingsXml.end(), entry), end; it != end; ++it, ++count)
    {
        // Line breaks and indentation in the comment shrink to single spaces first, so the second
        // replacement has at most one space to remove at each end.
        std::string comment = std::regex_replace((*it)[1].str(), std::regex(R"(\s+)"), " ");
        comment = std::regex_replace(comment, std::regex(R"(^ | $)"), "");
        html << "<tr><td><code>" << Escape((*it)[2]) << "</code></td><td>" << Escape((*it)[3]) << "</td><td>"
             << Escape(comment) << "</td></tr>\n";
    }
    if (count == 0)
        throw std::runtime_error("the settings file has no commented SETTING entries");
    html << "</tbody>\n</table>\n";
    return html.str();
}

// What the sound engine sets up at common host rates, from the converter
// itself.
std::string SampleRateTable()
{
    const double rates[] = {8000,  11025, 16000, 22050,  32000,  44100,  48000,
                            64000, 88200, 96000, 176400, 192000, 352800, 384000};
    std::ostringstream html;
    html << "<table>\n<caption>Host sample rates, working rates and latency</caption>\n"
            "<thead><tr><th scope=\"col\">Host rate (Hz)</th><th scope=\"col\">Working rate (Hz)</th>"
            "<th scope=\"col\">Latency (frames)</th><th scope=\"col\">Latency (ms)</th></tr></thead>\n<tbody>\n";
    for (const double rate : rates)
    {
        const float working = SignalChain::ChooseWorkingRate(rate);
        // Each rate gets a fresh converter, so no row depends on the one before it.
        HostRateConverter converter;
        converter.Prepare(rate, working);
        const int frames = converter.LatencyFrames();
        char ms[32];
        // The latency is taken as frames at the host rate: 48 frames at 48000 Hz would read 1.00
        // ms.
        std::snprintf(ms, sizeof ms, "%.2f", 1000.0 * frames / rate);
        html << "<tr><td>" << static_cast<long>(rate) << "</td><td>" << static_cast<long>(working) << "</td><td>"
             << frames << "</td><td>" << ms << "</td></tr>\n";
    }
    html << "</tbody>\n</table>\n";
    return html.str();
}

// The output stage's level for small signals at a Volume setting, in dB:
// its gain, halved, on the limiter's slope of 1.5 near zero.
std::string OutputLevelDb(int volume)
{
    // Asks a real output stage for its gain, so a change to the volume curve reaches the manual. A
    // target gain of 1 would give 20 log10(0.75), printed as -2.5.
    COutputStage stage;
    stage.SetVolume(NALU52param::ToNormalisedValue(NALU52param::FxParams[NALU52param::kVolume].maxValue, volume));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 20.0 * std::log10(1.5 * 0.5 * stage.TargetGain()));
    return text;
}

// Every name in the map must occur in the template at least once, and afterwards no "@@" may
// remain, so template and generator have to change together.
std::string Fill(std::string text, const std::map<std::string, std::function<std::string()>>& markers)
{
    for (const auto& [name, make] : markers)
    {
        const std::string marker = "@@" + name + "@@";
        auto at = text.find(marker);
        if (at == std::string::npos)
            throw std::runtime_error("the template lacks " + marker);
        // Generated once per marker and only after the marker is found; all its occurrences
        // receive the same text.
        const std::string value = make();
        // The search resumes behind the inserted value, so a value that contained its own marker
        // could not make the loop run for ever.
        for (; at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    // Catches misspelt markers, but also a stray "@@" that came in with a generated value.
    if (const auto left = text.find("@@"); left != std::string::npos)
        throw std::runtime_error("unknown marker in the template: " + text.substr(left, 40));
    return text;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 6)
    {
        std::cerr << "usage: zel-manualgen <template.html> <factory-presets.txt> <Settings.xml> <version> <out.html>\n";
        return 2;
    }
    try
    {
        // Read ahead of the table functions, whose lambdas refer to these strings. Fill calls them
        // before it returns, so the references stay valid.
        const std::string presets = ReadFile(argv[2]);
        const std::string settings = ReadFile(argv[3]);
        const std::string version = argv[4];
        const std::string html =
            Fill(ReadFile(argv[1]),
                 {
                     {"VERSION", [&] { return Escape(version); }},
                     {"PARAMETER_COUNT", [] { return std::to_string(NALU52param::kNumParams); }},
                     {"PARAMETERS", ParameterTable},
                     {"MIDI_CONTROLLERS", ControllerTable},
                     {"PROGRAMS", [&] { return ProgramList(presets); }},
                     {"SETTINGS", [&] { return SettingsTable(settings); }},
                     {"SAMPLE_RATES", SampleRateTable},
                     {"VOLUME_DEFAULT",
                      [] { return std::to_string(NALU52param::FxParams[NALU52param::kVolume].defaultValue); }},
                     {"LEVEL_AT_DEFAULT_DB",
                      [] { return OutputLevelDb(NALU52param::FxParams[NALU52param::kVolume].defaultValue); }},
                     {"LEVEL_AT_FULL_DB",
                      [] { return OutputLevelDb(NALU52param::FxParams[NALU52param::kVolume].maxValue); }},
                 });
        // Opened only once the page is complete: a failure in any input or marker leaves an
        // existing manual untouched.
        std::ofstream out(argv[5], std::ios::binary);
        out << html;
        // A failed open or write leaves the stream in a failed state, so this one check after the
        // flush covers them all.
        if (!out.flush())
            throw std::runtime_error(std::string(argv[5]) + ": cannot be written");
    }
    catch (const std::exception& e)
    {
        std::cerr << "zel-manualgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
