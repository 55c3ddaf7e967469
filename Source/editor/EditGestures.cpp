#include "EditGestures.h"

void EditGestures::Write(int index, float value)
{
    if (index < 0 || index >= NALU52param::kNumParams)
        return;
    auto& parameter = *processor.parameters[index];
    if (!open[static_cast<size_t>(index)])
    {
        open.set(static_cast<size_t>(index));
        parameter.beginChangeGesture();
    }
    parameter.SetFromPlugin(value);
    if (interactions == 0)
        EndAll();
}

void EditGestures::sliderDragEnded(juce::Slider*)
{
    if (interactions > 0 && --interactions == 0)
        EndAll();
}

void EditGestures::EndAll()
{
    for (int i = 0; i < NALU52param::kNumParams; ++i)
    {
        if (!open[static_cast<size_t>(i)])
            continue;
        open.reset(static_cast<size_t>(i));
        processor.parameters[i]->endChangeGesture();
    }
}
