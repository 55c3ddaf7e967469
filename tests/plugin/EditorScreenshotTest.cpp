#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/HelpMenu.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

// Pictures of the editor for the documentation: set ZEL_SCREENSHOT_DIR to
// the folder that receives editor-100.png, editor-150.png, editor-200.png
// and about.png. The editor shows the factory programs, as
// after an installation.
namespace
{
void WritePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}
} // namespace

TEST(EditorScreenshot, DefaultStateAtEachSizeAndAboutScreen)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable("ZEL_SCREENSHOT_DIR", {});
    if (folderName.isEmpty())
        GTEST_SKIP() << "set ZEL_SCREENSHOT_DIR to write the pictures";
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(folderName));
    ASSERT_TRUE(folder.createDirectory());

    TestDataFolder data;
    ASSERT_TRUE(juce::File(ZEL_FACTORY_BANK_FILE).copyFileTo(data.File(ZelPrograms::kBankFileName)));
    auto processor = data.MakeProcessor();
    ZelRotaryAudioProcessorEditor editor(*processor);
    editortest::HostWindow host(editor);

    const std::pair<float, const char*> sizes[] = { { 1.0f, "editor-100.png" }, { 1.5f, "editor-150.png" },
                                                    { 2.0f, "editor-200.png" } };
    for (auto [scale, name] : sizes)
    {
        editor.setScaleFactor(scale);
        const auto image = host.createComponentSnapshot(host.getLocalBounds());
        EXPECT_EQ(image.getWidth(), juce::roundToInt(680.0f * scale));
        WritePng(image, folder.getChildFile(name));
    }

    editor.setScaleFactor(1.0f);
    HelpMenu::HandleChoice(HelpMenu::about, &editor.aboutScreen);
    editor.aboutScreen.aboutAnimator.cancelAllAnimations(true);
    WritePng(host.createComponentSnapshot(host.getLocalBounds()), folder.getChildFile("about.png"));
}
