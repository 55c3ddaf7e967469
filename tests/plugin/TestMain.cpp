#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

namespace
{
// A host carries an X error handler, as the framework's own applications do:
// a request about a window another client has just destroyed (the framework
// walks up from the window that has the focus) then comes back as an error
// instead of ending the process, which Xlib's default handler does.
int ReturnXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace
#endif

// The processor and the editor expect the framework to be initialised, as it
// is inside a host.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
#if JUCE_LINUX
    XSetErrorHandler(ReturnXError);
#endif
    return RUN_ALL_TESTS();
}
