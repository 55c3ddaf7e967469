// zel-bankgen: builds the default bank file from the readable preset list.
//
//   zel-bankgen <preset-list.txt> <output.KX7Bank>
//
// The list holds one block per program: a line "program: <name>" followed by
// "<parameter id> = <integer value>" lines for the parameters that differ
// from their defaults. Blank lines and lines starting with '#' are ignored.
// Any mistake (unknown id, value out of range, duplicate id, wrong number of
// programs) stops the build with the line number, so that a typo never ships
// as a silently ignored entry.

#include "ParamTables.h"
#include "control/ProgramRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace ZelPrograms;

namespace
{
struct ParseError
{
    std::string message;
};

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

int ParseValue(const std::string& text, int maxValue)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || errno != 0)
        throw ParseError{"value '" + text + "' is not an integer"};
    if (v < 0 || v > maxValue)
        throw ParseError{"value " + text + " is outside 0.." + std::to_string(maxValue)};
    return static_cast<int>(v);
}

class BankBuilder
{
public:
    BankBuilder() : records(kNumPrograms) { std::memset(records.data(), 0, kBankFileSize); }

    void Line(const std::string& raw)
    {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            return;
        if (line.rfind("program:", 0) == 0)
            StartProgram(Trim(line.substr(8)));
        else
            AddEntry(line);
    }

    void Finish() const
    {
        if (count != kNumPrograms)
            throw ParseError{"the list holds " + std::to_string(count) + " programs, the bank needs "
                             + std::to_string(kNumPrograms)};
    }

    bool Write(const char* path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(kBankFileSize));
        return static_cast<bool>(out);
    }

private:
    void StartProgram(const std::string& name)
    {
        if (count == kNumPrograms)
            throw ParseError{"more than " + std::to_string(kNumPrograms) + " programs"};
        if (name.empty() || name.size() >= sizeof(ProgramRecord::name))
            throw ParseError{"a program name must have 1 to " + std::to_string(sizeof(ProgramRecord::name) - 1)
                             + " bytes"};
        current = &records[static_cast<size_t>(count++)];
        current->tag = kRecordTag;
        std::memcpy(current->name, name.data(), name.size());
        numEntries = 0;
    }

    void AddEntry(const std::string& line)
    {
        if (current == nullptr)
            throw ParseError{"an entry before the first 'program:' line"};
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            throw ParseError{"expected 'id = value'"};
        const std::string id = Trim(line.substr(0, eq));
        const int index = NALU52param::FindParamIndex(id.c_str());
        if (index < 0)
            throw ParseError{"unknown parameter id '" + id + "'"};
        for (int i = 0; i < numEntries; ++i)
            if (id == current->entries[i].id)
                throw ParseError{"parameter '" + id + "' is set twice in this program"};

        auto& entry = current->entries[numEntries++];
        std::memcpy(entry.id, id.data(), id.size());
        entry.value = ParseValue(Trim(line.substr(eq + 1)), NALU52param::FxParams[index].maxValue);
    }

    std::vector<ProgramRecord> records;
    ProgramRecord* current = nullptr;
    int count = 0;
    int numEntries = 0; // at most one per parameter, far below the record's 256
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zel-bankgen <preset-list.txt> <output.KX7Bank>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }

    BankBuilder bank;
    std::string line;
    int lineNumber = 0;
    try
    {
        while (std::getline(in, line))
        {
            ++lineNumber;
            bank.Line(line);
        }
        lineNumber = 0;
        bank.Finish();
    }
    catch (const ParseError& e)
    {
        std::cerr << argv[1] << (lineNumber > 0 ? ":" + std::to_string(lineNumber) : std::string()) << ": "
                  << e.message << "\n";
        return 1;
    }

    if (!bank.Write(argv[2]))
    {
        std::cerr << argv[2] << ": cannot be written\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
