#include "EditorFrame.h"

#include "EditorImages.h"
#include "NaturalSizeHint.h"

#include <cmath>

ZelEditorFrame::ZelEditorFrame(EditorHost& p) : juce::AudioProcessorEditor(p.HostedProcessor()), editor(p)
{
    setOpaque(true);
    addAndMakeVisible(editor);
    childBoundsChanged(&editor);
}

void ZelEditorFrame::paint(juce::Graphics& g)
{
    // The colour at the background picture's edge, so that a larger window
    // reads as more of the cabinet.
    g.fillAll(LoadEditorImage(EditorImage::background).getPixelAt(0, 0));
}

void ZelEditorFrame::resized()
{
    if (placing)
        return;
    const juce::ScopedValueSetter<bool> busy(placing, true);
    // The largest whole percent that fits; the small allowance keeps an
    // exact fit from rounding down.
    const auto host = editor.GetHostScale();
    const auto across = static_cast<float>(getWidth()) / (host * ZelRotaryAudioProcessorEditor::kWidth);
    const auto down = static_cast<float>(getHeight()) / (host * ZelRotaryAudioProcessorEditor::kHeight);
    const auto room = std::floor(100.0f * juce::jmin(across, down) + 0.01f);
    editor.LimitSize(static_cast<int>(room));
    Centre();
}

void ZelEditorFrame::childBoundsChanged(juce::Component* child)
{
    // The editor's size changed (a pick, the host's scale, a restored
    // state): the frame takes it, and with it the host's window.
    if (placing || child != &editor)
        return;
    const juce::ScopedValueSetter<bool> busy(placing, true);
    editor.setTopLeftPosition(0, 0);
    const auto area = EditorArea();
    setSize(area.getWidth(), area.getHeight());
    Centre();
    // The LV2 wrapper has asked its host for this size by now; the host
    // reads the window's natural size from its hints.
    if (auto* peer = getPeer(); peer != nullptr && processor.wrapperType == juce::AudioProcessor::wrapperType_LV2)
        NaturalSizeHint::Set(*peer, peer->getComponent().getLocalArea(this, getLocalBounds()));
}

juce::Rectangle<int> ZelEditorFrame::EditorArea() const
{
    return getLocalArea(&editor, editor.getLocalBounds().toFloat()).getSmallestIntegerContainer();
}

void ZelEditorFrame::Centre()
{
    const auto area = EditorArea();
    editor.setTopLeftPosition(LayoutOffset(getWidth() - area.getWidth()), LayoutOffset(getHeight() - area.getHeight()));
}

int ZelEditorFrame::LayoutOffset(int spare) const
{
    // The editor's position is scaled with it, so it is set in its own
    // pixels. Of the offsets near the middle, the one that lands on a whole
    // pixel of the frame keeps the pictures sharp (at 150 %, an even one).
    const auto scale = editor.GetScale();
    const auto middle = juce::roundToInt(static_cast<float>(juce::jmax(0, spare)) / 2.0f / scale);
    int best = middle;
    auto bestMiss = 1.0f;
    for (int offset = juce::jmax(0, middle - 4); offset <= middle + 4; ++offset)
    {
        const auto onFrame = static_cast<float>(offset) * scale;
        const auto miss = std::abs(onFrame - std::round(onFrame));
        if (miss + 1e-4f < bestMiss
            || (std::abs(miss - bestMiss) <= 1e-4f && std::abs(offset - middle) < std::abs(best - middle)))
        {
            best = offset;
            bestMiss = miss;
        }
    }
    return best;
}
