#include "PluginProcessor.h"

#include "control/Latin1Text.h"
#include "editor/EditorFrame.h"
#include "control/StateDocument.h"
#include "control/UserDataXml.h"
#include "dsp/ReverbTail.h"

#include <cmath>

using namespace NALU52param;

//==============================================================================
ZelRotaryAudioProcessor::ZelParameter::ZelParameter(ZelRotaryAudioProcessor& ownerProcessor, const FxParam& row)
    : AudioProcessorParameterWithID(juce::ParameterID(Latin1ToString(row.id, sizeof(row.id)), 1),
                                    Latin1ToString(row.name, sizeof(row.name))),
      owner(ownerProcessor),
      maxValue(row.maxValue),
      normalisedDefault(NormalisedDefault(row)),
      value(normalisedDefault)
{
}

void ZelRotaryAudioProcessor::ZelParameter::setValue(float newValue)
{
    // A value outside 0..1 (NaN too) is none of this parameter's: it is not
    // stored, so that no host is ever shown it and no state keeps it.
    if (!IsNormalised(newValue))
        return;
    // -0 is 0; kept as it came, a host would show "-0" and a save write it.
    newValue = newValue == 0.0f ? 0.0f : newValue;
    // Sequentially consistent with the read-back after the route's push,
    // which is how a sender learns that a newer value went ahead of it.
    value.store(newValue);
    owner.SetParameter(getParameterIndex(), ToIntegerValue(maxValue, newValue));
}

float ZelRotaryAudioProcessor::ZelParameter::getValueForText(const juce::String& text) const
{
    // The inverse of getText: the text is the normalised value itself. A
    // text that is no number reads as 0; the answer stays within 0..1.
    const auto v = static_cast<float>(UserDataXml::ParseDouble(text));
    return std::isfinite(v) && v > 0.0f ? juce::jmin(1.0f, v) : 0.0f;
}

//==============================================================================
ZelRotaryAudioProcessor::ScopedDspOwner::ScopedDspOwner(ZelRotaryAudioProcessor& p)
    : processor(p),
      previous(p.dspOwnerThread.exchange(std::this_thread::get_id()))
{
}

ZelRotaryAudioProcessor::ScopedDspOwner::~ScopedDspOwner()
{
    processor.dspOwnerThread.store(previous);
}

//==============================================================================
juce::String ZelRotaryAudioProcessor::DefaultUserDataFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getFullPathName() + "/"
           + "Quillmarrowtones" + "/Zel KX7 II/";
}

ZelRotaryAudioProcessor::ZelRotaryAudioProcessor(const juce::String& dataFolder, ProgramHold::Clock clock)
    : AudioProcessor(BusesProperties()
                         .withInput("Zel Rotary IN", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Zel Rotary OUT", juce::AudioChannelSet::stereo(), true)),
      userDataFolder(dataFolder),
      programHold(clock)
{
    ScopedDspOwner owner(*this);

    // Each parameter's default controller is set with the map itself.
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* p = new ZelParameter(*this, FxParams[i]);
        addParameter(p);
        parameters[i] = p;
    }
    chain.SetOutputLevelGain(1.0f);

    settings = Settings::Read(DataFile(Settings::kFileName));
    chain.SetOutputLevelGain(settings.OutputLevelGain());
    editorSizePercent = settings.editorSize;
    midiMap.Read(DataFile(MidiMap::kFileName));
    programs.Load(DataFile(ZelPrograms::kBankFileName));

    chain.Start();

    // Program 0 establishes every parameter value, and with it every DSP
    // setting; without a bank that is the table defaults.
    currentProgram = -1;
    setCurrentProgram(0);
}

ZelRotaryAudioProcessor::~ZelRotaryAudioProcessor()
{
    chain.Stop();
}

bool ZelRotaryAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() && layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorEditor* ZelRotaryAudioProcessor::createEditor()
{
    return new ZelEditorFrame(*this);
}

juce::AudioProcessorParameter* ZelRotaryAudioProcessor::getBypassParameter() const
{
    return wrapperType == wrapperType_LV2 ? nullptr : parameters[kBypass];
}

// How long the reverb rings on at the current settings, read from the
// parameter objects so that any thread may ask.
double ZelRotaryAudioProcessor::getTailLengthSeconds() const
{
    const auto value = [this](int index) { return parameters[index]->IntegerValue(); };
    return CZelReverb::ReverbTailSeconds({value(kReverbLevel), value(kReverbDecay), value(kReverbDamp),
                                          value(kReverbDiffusion), value(kReverbPreDelay), value(kReverbRoomSize),
                                          value(kReverbHighShelf), value(kReverbLowShelf)});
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
    if (index < 0 || index >= kNumParams)
        return;
    if (dspOwnerThread.load() == std::this_thread::get_id())
    {
        ApplyParameter(index, value);
        parameterRoute.AppliedAtOnce();
    }
    else
    {
        parameterRoute.Send(index, value, [this](int i) { return parameters[i]->IntegerValue(); });
    }
}

void ZelRotaryAudioProcessor::ApplyParameter(int index, int value)
{
    if (chain.SetParameter(index, value) && index == kSlowFast)
        midiReceiver.SpeedApplied(value > 0);
}

void ZelRotaryAudioProcessor::DeliverChanges()
{
    parameterRoute.Deliver(
        kNumParams, [this](int i, int n) { ApplyParameter(i, n); },
        [this](int i) { return parameters[i]->IntegerValue(); }, [this](int i) { return chain.LastValue(i); });
}

// A core that was just built has seen no value at all: it takes every one.
void ZelRotaryAudioProcessor::SendEveryValue()
{
    for (int i = 0; i < kNumParams; ++i)
        ApplyParameter(i, parameters[i]->IntegerValue());
}

void ZelRotaryAudioProcessor::prepareToPlay(double sampleRate, int)
{
    ScopedDspOwner owner(*this);
    DeliverChanges();
    if (chain.Prepare(sampleRate))
        SendEveryValue();
    setLatencySamples(chain.LatencyFrames());
}

void ZelRotaryAudioProcessor::ForgetHistory()
{
    ScopedDspOwner owner(*this);
    DeliverChanges();
    chain.Renew();
    SendEveryValue();
}

void ZelRotaryAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    ScopedDspOwner owner(*this);

    const int numSamples = buffer.getNumSamples();
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear(ch, 0, numSamples);

    DeliverChanges();
    processMidi(midiMessages);

    // The layout is stereo only; a host that hands over fewer channels
    // anyway gets its buffer back untouched rather than a crash.
    if (buffer.getNumChannels() < 2)
        return;
    chain.ProcessBlock(buffer.getWritePointer(0), buffer.getWritePointer(1), numSamples);
}

void ZelRotaryAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear(ch, 0, buffer.getNumSamples());
    if (buffer.getNumChannels() >= 2)
        chain.PassDelayed(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples());
}

//==============================================================================
void ZelRotaryAudioProcessor::setCurrentProgram(int index)
{
    if (!ProgramBank::IsValidIndex(index) || index == currentProgram.load())
        return;
    currentProgram = index;
    hostNotifier.ProgramChanged();
    if (programHold.Holds())
        return;
    ApplyProgram(index);
}

void ZelRotaryAudioProcessor::ApplyProgram(int index)
{
    for (int i = 0; i < kNumParams; ++i)
        parameters[i]->SetFromPlugin(NormalisedDefault(FxParams[i]));

    programs.ForEachValue(
        index, [this](int i, int value) { parameters[i]->SetFromPlugin(NormalisedValue(FxParams[i], value)); });
}

//==============================================================================
void ZelRotaryAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    float values[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        values[i] = parameters[i]->getValue();
    StateDocument::Write(values, editorSizePercent.load(), destination);
}

void ZelRotaryAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    programHold.StateRestored();
    // setValue alone: the host is the source of these values.
    const auto editorSize =
        StateDocument::Read(data, sizeInBytes, [this](int index, float value) { parameters[index]->setValue(value); });
    if (editorSize.has_value())
        editorSizePercent = *editorSize;
}

//==============================================================================
void ZelRotaryAudioProcessor::processMidi(juce::MidiBuffer& midiMessages)
{
    // Raw bytes only: a MidiMessage per event could allocate.
    for (const auto event : midiMessages)
        if (!chain.DspBusy())
            midiReceiver.Handle(event.data, event.numBytes);
    midiMessages.clear();
}

void ZelRotaryAudioProcessor::SetFromMidi(int index, float normalised)
{
    parameters[index]->SetFromPlugin(normalised);
}

//==============================================================================
namespace
{
thread_local ZelRotaryAudioProcessor* lastCreated = nullptr;
}

ZelRotaryAudioProcessor* ZelRotaryAudioProcessor::LastCreatedOnThisThread()
{
    return lastCreated;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    lastCreated = new ZelRotaryAudioProcessor();
    return lastCreated;
}
