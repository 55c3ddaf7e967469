/*
 * Begins a host gesture lazily at a parameter's first write, keeps one bit for each open one, and
 * ends them together once no drag is running.
 */
#include "EditGestures.h"

void EditGestures::Write(int index, float value)
{
    if (index < 0 || index >= NALU52param::kNumParams)
        return;
    if (!open[static_cast<size_t>(index)])
    {
        open.set(static_cast<size_t>(index));
        editorHost.BeginEdit(index);
    }
    editorHost.SetEdited(index, value);
    if (interactions == 0)
        EndAll();
}

void EditGestures::sliderDragEnded(juce::Slider*)
{
    // An end without a counted start must not push the count below zero.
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
        editorHost.EndEdit(i);
    }
}
