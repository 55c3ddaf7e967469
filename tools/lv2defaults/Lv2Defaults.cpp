// zel-lv2-defaults: writes every parameter's exact default into the LV2
// bundle's dsp.ttl.
//
//   zel-lv2-defaults <bundle>/dsp.ttl
//
// The framework writes lv2:default with six significant digits. A host sets
// the parameters to those defaults when it instantiates the plug-in, and the
// integer value is a truncation: trunc(127 x 0.503937) is 63, not the
// default 64. Nine significant digits name the single-precision value
// exactly, so the host hands back the very value the plug-in starts with.

#include "params/ParamValues.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string ExactDefault(int index)
{
    const auto& row = NALU52param::FxParams[index];
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g",
                  static_cast<double>(NALU52param::ToNormalisedValue(row.maxValue, row.defaultValue)));
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zel-lv2-defaults <dsp.ttl>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }

    // A parameter's block starts with its subject line "plug:<id>"; its
    // lv2:default line follows within the block.
    std::vector<std::string> lines;
    std::vector<bool> rewritten(NALU52param::kNumParams, false);
    int current = -1;
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind("plug:", 0) == 0)
            current = NALU52param::FindParamIndex(line.substr(5).c_str());
        const auto at = line.find("lv2:default ");
        if (current >= 0 && at != std::string::npos)
        {
            const auto end = line.find(' ', at + 12);
            line = line.substr(0, at + 12) + ExactDefault(current) + (end == std::string::npos ? "" : line.substr(end));
            rewritten[static_cast<size_t>(current)] = true;
            current = -1;
        }
        lines.push_back(line);
    }
    in.close();

    for (int i = 0; i < NALU52param::kNumParams; ++i)
        if (!rewritten[static_cast<size_t>(i)])
        {
            std::cerr << argv[1] << ": no default found for " << NALU52param::FxParams[i].id << "\n";
            return 1;
        }

    std::ofstream out(argv[1], std::ios::trunc);
    for (const auto& line : lines)
        out << line << '\n';
    if (!out)
    {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
