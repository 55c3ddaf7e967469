#pragma once

#include "EditorHost.h"
#include "params/ParamValues.h"
#include "control/EditorSize.h"
#include "control/HostNotifier.h"
#include "control/MidiMap.h"
#include "control/MidiReceiver.h"
#include "control/ProgramHold.h"
#include "control/ProgramBank.h"
#include "control/Settings.h"
#include "dsp/ParameterRoute.h"
#include "dsp/SignalChain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

class ZelRotaryAudioProcessor : public juce::AudioProcessor, public EditorHost, private MidiTarget
{
public:
    // One row of the parameter table as the host sees it. Switches are
    // continuous to the host; the integer value is recovered by truncation.
    // It carries its table id so that formats which name parameters by text
    // (LV2) get a unique, readable one; VST3 keeps the table index as the
    // parameter's identity.
    class ZelParameter : public juce::AudioProcessorParameterWithID
    {
    public:
        ZelParameter(ZelRotaryAudioProcessor& ownerProcessor, const NALU52param::FxParam& row);

        float getValue() const override { return value.load(); }
        void setValue(float newValue) override;
        float getDefaultValue() const override { return normalisedDefault; }
        juce::String getName(int) const override { return name; }
        juce::String getLabel() const override { return {}; }
        float getValueForText(const juce::String& text) const override;
        bool isMetaParameter() const override { return true; }
        Category getCategory() const override { return genericParameter; }

        static bool IsNormalised(float v) { return v >= 0.0f && v <= 1.0f; }

        // The integer the DSP works with: truncation of maxValue x value.
        int IntegerValue() const { return NALU52param::ToIntegerValue(maxValue, getValue()); }

        // A change made by the plug-in itself (editor, MIDI, program recall):
        // stored, then reported to the host with the same value.
        void SetFromPlugin(float newValue)
        {
            if (!IsNormalised(newValue))
                return;
            setValue(newValue);
            sendValueChangedMessageToListeners(newValue);
        }

    private:
        ZelRotaryAudioProcessor& owner;
        const int maxValue;
        const float normalisedDefault;
        std::atomic<float> value;
    };

    // dataFolder: where the settings, MIDI map and default bank are read
    // from, ending with a separator. The plug-in passes DefaultUserDataFolder()
    // and the wall clock.
    explicit ZelRotaryAudioProcessor(const juce::String& dataFolder = DefaultUserDataFolder(),
                                     ProgramHold::Clock clock = WallClockMs);
    ~ZelRotaryAudioProcessor() override;

    static juce::String DefaultUserDataFolder();
    static int64_t WallClockMs() { return juce::Time::currentTimeMillis(); }

    const juce::String getName() const override { return "ZelRotary"; }
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override;
    // BYPASS is the host's bypass, so that hosts show one bypass and not a
    // second one of the wrapper's own. Not for LV2: its wrapper would write
    // the host's enabled port into the declared parameter on every block and
    // so override the editor's BYPASS and its automation.
    juce::AudioProcessorParameter* getBypassParameter() const override;
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Back to the sound of a new instance with the current parameter values:
    // what an LV2 host's activate asks for (after it has run the plug-in to
    // measure its latency, say). Never while a block is processed.
    void ForgetHistory();
    // The processor most recently made by createPluginFilter on this thread,
    // for the LV2 entry points, which see only the wrapper's instance.
    static ZelRotaryAudioProcessor* LastCreatedOnThisThread();
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    // The framework's default passes the block at once, which at a converted
    // rate would move the track against the latency the host compensates.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    float getParameter(int index) override;
    bool isMetaParameter(int) const override { return true; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    int getNumPrograms() override { return ZelPrograms::kNumPrograms; }
    int getCurrentProgram() override { return currentProgram.load(); }
    // Sets every parameter to its default and then to the program's entries.
    // Runs on the message thread or, for a MIDI program change, on the audio
    // thread. An index outside 0..127, or the current program, is ignored;
    // within 200 ms of a state restore the index is recorded and the state's
    // values kept (ProgramHold).
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override { return programs.GetName(index); }
    void changeProgramName(int index, const juce::String& newName) override { programs.SetName(index, newName); }

    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // The MIDI step of a block, on the audio thread: each event goes to the
    // MIDI receiver (none while the DSP core is rebuilt), then the buffer
    // is emptied.
    void processMidi(juce::MidiBuffer& midiMessages);

    // The one entry for parameter values into the DSP, through the route,
    // called by a parameter once it holds the value; an index outside the
    // table is ignored. On the thread that owns the DSP at the moment (the
    // audio thread inside processBlock, the constructor, prepareToPlay,
    // ForgetHistory) the value goes to the DSP at once; changes from any other
    // thread reach it at the next processed block. A value the
    // parameter does not hold is followed by the one it does.
    void SetParameter(int index, int value);

    // What the editor may ask (EditorHost).
    juce::AudioProcessor& HostedProcessor() override { return *this; }
    float ParameterValue(int index) const override { return parameters[index]->getValue(); }
    int ParameterInteger(int index) const override { return parameters[index]->IntegerValue(); }
    void BeginEdit(int index) override { parameters[index]->beginChangeGesture(); }
    void SetEdited(int index, float value) override { parameters[index]->SetFromPlugin(value); }
    void EndEdit(int index) override { parameters[index]->endChangeGesture(); }
    int ProgramCount() override { return getNumPrograms(); }
    int CurrentProgram() override { return getCurrentProgram(); }
    juce::String ProgramName(int index) override { return getProgramName(index); }
    void SelectProgram(int index) override { setCurrentProgram(index); }
    bool UserBankDamaged() const override { return programs.UserBankDamaged(); }
    bool GetRotorPhases(float& horn, float& bass) const override { return chain.GetRotorPhases(horn, bass); }
    int EditorSizePercent() const override { return editorSizePercent.load(); }
    void SetEditorSizePercent(int percent) override { editorSizePercent = percent; }
    bool EditWindowOnTop() const override { return settings.editWindowOnTop != 0; }

    // Read-only probes.
    const SignalChain& GetSignalChain() const { return chain; }
    const Settings& GetSettings() const { return settings; }
    const MidiMap& GetMidiMap() const { return midiMap; }
    const ProgramBank& GetPrograms() const { return programs; }
    const ProgramHold& GetProgramHold() const { return programHold; }

private:
    // Marks the calling thread as the one allowed to touch the DSP for the
    // lifetime of the object.
    class ScopedDspOwner
    {
    public:
        explicit ScopedDspOwner(ZelRotaryAudioProcessor& p);
        ~ScopedDspOwner();

    private:
        ZelRotaryAudioProcessor& processor;
        std::thread::id previous;
    };

    void ApplyParameter(int index, int value);
    void DeliverChanges();
    void SendEveryValue();
    void ApplyProgram(int index);
    // MidiTarget: MIDI's changes are the plug-in's own; its program
    // selection is SelectProgram.
    void SetFromMidi(int index, float normalised) override;
    juce::File DataFile(const char* name) const { return juce::File(userDataFolder + name); }

    ZelParameter* parameters[NALU52param::kNumParams] = {};
    std::atomic<int> currentProgram{-1};
    HostNotifier hostNotifier{*this};

    juce::String userDataFolder;
    Settings settings;
    MidiMap midiMap;
    ProgramBank programs;
    MidiReceiver midiReceiver{*this, settings, midiMap};
    // A program selected just after a state restore keeps the state's values.
    ProgramHold programHold;
    // The editor size the user picked, in percent; kept in the state.
    std::atomic<int> editorSizePercent{EditorSize::kDefault};

    SignalChain chain;
    ParameterRoute parameterRoute;
    std::atomic<std::thread::id> dspOwnerThread{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelRotaryAudioProcessor)
};
