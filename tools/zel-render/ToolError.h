#pragma once

#include <stdexcept>

namespace zelrender
{
// The exit status of each kind of failure, as the manual page lists them;
// 1 is kept for a --compare that found a difference, so that a script can
// tell "different" from "could not compare".
enum class ExitCode
{
    Success = 0,
    Different = 1,
    Usage = 2,  // a bad command line
    Input = 3,  // an input file (audio or state) missing, unreadable or of an unknown format
    Plugin = 4, // no bundle found, or it cannot be loaded
    Output = 5  // an output file cannot be written
};

// Every failure ends the run with this: main prints the message on stderr
// and exits with the code.
struct ToolError : std::runtime_error
{
    explicit ToolError(const std::string& message, ExitCode exitCode = ExitCode::Usage)
        : std::runtime_error(message),
          code(exitCode)
    {
    }

    ExitCode code;
};
} // namespace zelrender
