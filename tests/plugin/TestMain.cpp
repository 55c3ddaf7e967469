#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The processor and the editor expect the framework to be initialised, as it
// is inside a host.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
