// The standalone app's entry point on Linux: the framework's own, after a
// check that there is a display to show the app on.

#include "DisplayCheck.h"

#include <juce_events/juce_events.h>

#include <cstdio>

juce::JUCEApplicationBase* juce_CreateApplication();

int main(int argc, char* argv[])
{
    if (const auto problem = DisplayCheck::Problem(); !problem.empty())
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
