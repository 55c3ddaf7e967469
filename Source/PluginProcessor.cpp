#include "PluginProcessor.h"

#include "Latin1Text.h"

using namespace NALU52param;

//==============================================================================
ZelRotaryAudioProcessor::ZelParameter::ZelParameter(ZelRotaryAudioProcessor& owner, const FxParam& row)
    : ownerProcessor(&owner),
      maxValue(row.maxValue),
      value(ToNormalisedValue(row.maxValue, row.defaultValue)),
      normalisedDefault(ToNormalisedValue(row.maxValue, row.defaultValue)),
      paramId(Latin1ToString(row.id, sizeof(row.id))),
      paramName(Latin1ToString(row.name, sizeof(row.name)))
{
}

void ZelRotaryAudioProcessor::ZelParameter::setValue(float newValue)
{
    value.store(newValue, std::memory_order_relaxed);
    ownerProcessor->SetParameter(getParameterIndex(), ToIntegerValue(maxValue, newValue));
}

float ZelRotaryAudioProcessor::ZelParameter::getValueForText(const juce::String& text) const
{
    // The inverse of getText: the text is the normalised value itself.
    return static_cast<float>(text.getDoubleValue());
}

//==============================================================================
ZelRotaryAudioProcessor::ScopedDspOwner::ScopedDspOwner(ZelRotaryAudioProcessor& p)
    : processor(p), previous(p.dspOwnerThread.exchange(std::this_thread::get_id()))
{
}

ZelRotaryAudioProcessor::ScopedDspOwner::~ScopedDspOwner()
{
    processor.dspOwnerThread.store(previous);
}

//==============================================================================
juce::String ZelRotaryAudioProcessor::DefaultUserDataFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getFullPathName()
           + "/" + "Quillmarrowtones" + "/Zel KX7 II/";
}

ZelRotaryAudioProcessor::ZelRotaryAudioProcessor(const juce::String& dataFolder)
    : AudioProcessor(BusesProperties()
                         .withInput("Zel Rotary IN", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Zel Rotary OUT", juce::AudioChannelSet::stereo(), true)),
      userDataFolder(dataFolder)
{
    ScopedDspOwner owner(*this);

    for (int i = 0; i < kNumParams; ++i)
    {
        auto* p = new ZelParameter(*this, FxParams[i]);
        addParameter(p);
        parameters[i] = p;
    }
    chain.outputLevelGain = 1.0f;

    chain.workingSampleRate = 44100.0f;
    chain.CreateDSPCore(44100.0f);
    chain.dspBusy = false;

    for (int i = 0; i < kNumParams; ++i)
        ApplyParameter(i, parameters[i]->IntegerValue());
}

ZelRotaryAudioProcessor::~ZelRotaryAudioProcessor()
{
    chain.dspBusy = true;
    chain.DeleteDSPCore();
}

bool ZelRotaryAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() && layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorEditor* ZelRotaryAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

float ZelRotaryAudioProcessor::getParameter(int index)
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    return parameters[index]->getValue();
}

//==============================================================================
void ZelRotaryAudioProcessor::SetParameter(int index, int value)
{
    if (dspOwnerThread.load() == std::this_thread::get_id())
        ApplyParameter(index, value);
    else
        parameterQueue.Push({index, value});
}

void ZelRotaryAudioProcessor::ApplyParameter(int index, int value)
{
    if (chain.SetParameter(index, value) && index == kSlowFast)
        sustainToggleFast = value > 0;
}

void ZelRotaryAudioProcessor::ApplyQueuedChanges()
{
    ParameterQueue::Change change{};
    while (parameterQueue.Pop(change))
        ApplyParameter(change.index, change.value);

    // Changes were dropped by a full queue: the parameter objects hold every
    // latest value, so send each one that the DSP has not seen yet.
    if (parameterQueue.TakeOverflow())
        for (int i = 0; i < kNumParams; ++i)
        {
            const int n = parameters[i]->IntegerValue();
            if (n != chain.LastValue(i))
                ApplyParameter(i, n);
        }
}

void ZelRotaryAudioProcessor::prepareToPlay(double sampleRate, int)
{
    ScopedDspOwner owner(*this);
    ApplyQueuedChanges();
    if (chain.Prepare(sampleRate))
        for (int i = 0; i < kNumParams; ++i)
            ApplyParameter(i, parameters[i]->IntegerValue());
}

void ZelRotaryAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    ScopedDspOwner owner(*this);

    const int numSamples = buffer.getNumSamples();
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear(ch, 0, numSamples);

    ApplyQueuedChanges();
    midiMessages.clear();

    // The layout is stereo only; a host that hands over fewer channels
    // anyway gets its buffer back untouched rather than a crash.
    if (buffer.getNumChannels() < 2)
        return;
    chain.ProcessBlock(buffer.getWritePointer(0), buffer.getWritePointer(1), numSamples);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelRotaryAudioProcessor();
}
