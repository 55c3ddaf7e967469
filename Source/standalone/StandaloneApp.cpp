// The standalone app: the framework's plug-in window and device handling,
// set up so that an effect plays as soon as it starts.
//
// - Where a JACK server runs, JACK is the device type (the framework would
//   take ALSA, which it lists first). Without one, ALSA as before.
// - On the first start with JACK the input is on: a JACK graph has no hidden
//   path from a microphone to the speakers. On any other device the input
//   starts muted against feedback, and the window says so with a button that
//   turns it on in one click.
// - libjack's complaints while the devices are scanned without a server
//   (from our JACK scan and from ALSA's JACK plug-in) stay off the terminal.
//
// The settings stay in the framework's file, ~/.config/ZelRotary.settings.
// Built into the standalone target only.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstring>
#include <dlfcn.h>

namespace
{
constexpr const char* kMuteKey = "shouldMuteInput";

// libjack prints to stderr unless given handlers of its own; the ALSA JACK
// plug-in and the framework's JACK scan both use this one libjack.
void SilenceJack()
{
    void* jack = dlopen("libjack.so.0", RTLD_LAZY);
    if (jack == nullptr)
        return;
    using Handler = void (*)(const char*);
    using SetHandler = void (*)(Handler);
    static const Handler quiet = [](const char*) {};
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (void* symbol = dlsym(jack, name))
        {
            SetHandler set;
            std::memcpy(&set, &symbol, sizeof(set)); // an object pointer to a function pointer
            set(quiet);
        }
}

// The name of a JACK "device" (a client to connect to, such as "system")
// when a server runs, else empty.
juce::String RunningJackDevice()
{
    std::unique_ptr<juce::AudioIODeviceType> jack(juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        return {};
    jack->scanForDevices();
    const auto outputs = jack->getDeviceNames(false);
    return outputs.isEmpty() ? juce::String() : outputs[0];
}

// Covers the framework's notice about the muted input (the top strip of the
// window while the input is muted) with one whose button turns the input on.
class MutedInputBar : public juce::Component, private juce::Value::Listener, private juce::ComponentListener
{
public:
    static constexpr int kHeight = 30; // the framework's strip

    MutedInputBar(juce::Component& content, juce::Value muteValue) : window(&content), muted(muteValue)
    {
        setOpaque(true);
        message.setText("Audio input is off, so that a microphone cannot feed back into the speakers.",
                        juce::dontSendNotification);
        message.setColour(juce::Label::textColourId, juce::Colours::black);
        turnOn.onClick = [this] { muted = false; };
        addAndMakeVisible(message);
        addAndMakeVisible(turnOn);
        muted.addListener(this);
        content.addComponentListener(this);
        content.addChildComponent(this);
        Update();
    }

    ~MutedInputBar() override
    {
        if (window != nullptr)
        {
            window->removeComponentListener(this);
            window->removeChildComponent(this);
        }
    }

    void paint(juce::Graphics& g) override
    {
        auto r = getLocalBounds();
        g.setColour(juce::Colours::darkgoldenrod);
        g.fillRect(r.removeFromBottom(1));
        g.setColour(juce::Colours::lightgoldenrodyellow);
        g.fillRect(r);
    }

    void resized() override
    {
        auto r = getLocalBounds().reduced(5);
        turnOn.setBounds(r.removeFromRight(110));
        message.setBounds(r);
    }

private:
    void valueChanged(juce::Value&) override { Update(); }
    void componentMovedOrResized(juce::Component&, bool, bool) override { Update(); }
    // "Reset to default state" makes the window's content anew; the
    // framework's own notice serves the new one.
    void componentBeingDeleted(juce::Component&) override { window = nullptr; }

    void Update()
    {
        if (window == nullptr)
            return;
        setBounds(0, 0, window->getWidth(), kHeight);
        setVisible(static_cast<bool>(muted.getValue()));
        toFront(false);
    }

    juce::Component::SafePointer<juce::Component> window;
    juce::Value muted;
    juce::Label message;
    juce::TextButton turnOn{"Turn input on"};
};

class ZelStandaloneApp : public juce::JUCEApplication
{
public:
    ZelStandaloneApp()
    {
        // The framework's own choices, so that the settings stay where they were.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        properties.setStorageParameters(options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        SilenceJack();
        auto* settings = properties.getUserSettings();
        const bool firstStart = !settings->containsKey(kMuteKey);
        // Asked for by name, JACK wins over ALSA; a saved setup still wins
        // over both.
        const auto jackDevice = RunningJackDevice();

        window = std::make_unique<juce::StandaloneFilterWindow>(
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId), settings,
            false, jackDevice);

        auto& holder = *window->pluginHolder;
        auto* device = holder.deviceManager.getCurrentAudioDevice();
        if (firstStart && device != nullptr && device->getTypeName() == "JACK")
            holder.getMuteInputValue() = false;
        if (auto* content = window->getContentComponent())
            mutedBar = std::make_unique<MutedInputBar>(*content, holder.getMuteInputValue());
        window->setVisible(true);
    }

    void shutdown() override
    {
        mutedBar.reset();
        window.reset();
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        quit();
    }

private:
    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<MutedInputBar> mutedBar;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new ZelStandaloneApp();
}
