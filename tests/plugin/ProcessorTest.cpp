#include "PluginProcessor.h"

#include <gtest/gtest.h>

using namespace NALU52param;

namespace
{
std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    return std::make_unique<ZelRotaryAudioProcessor>(juce::String("/nonexistent/zel-test/"));
}
} // namespace

TEST(Processor, ParametersFollowTheTable)
{
    auto p = MakeProcessor();
    const auto& params = p->getParameters();
    ASSERT_EQ(params.size(), kNumParams);
    for (int i = 0; i < kNumParams; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(params[i], p->parameters[i]);
        EXPECT_EQ(params[i]->getName(8), juce::String(FxParams[i].name));
        EXPECT_EQ(p->parameters[i]->paramId, juce::String(FxParams[i].id));
        EXPECT_EQ(params[i]->getDefaultValue(), static_cast<float>(FxParams[i].defaultValue) / static_cast<float>(FxParams[i].maxValue));
        EXPECT_EQ(params[i]->getValue(), params[i]->getDefaultValue());
        EXPECT_TRUE(params[i]->isMetaParameter());
    }
}
