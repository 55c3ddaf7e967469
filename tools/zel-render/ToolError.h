#pragma once

#include <stdexcept>

namespace zelrender
{
// Every bad input ends the run with this: main prints the message on stderr
// and exits non-zero.
struct ToolError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
} // namespace zelrender
