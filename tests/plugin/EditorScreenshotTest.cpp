#include "EditorTestSupport.h"
#include "editor/HelpMenu.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

// Pictures of the editor for the documentation: set ZEL_SCREENSHOT_DIR to
// the folder that receives editor.png and about.png.
namespace
{
void WritePng(juce::Component& c, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(c.createComponentSnapshot(c.getLocalBounds()), out));
}
} // namespace

TEST(EditorScreenshot, DefaultStateAndAboutScreen)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable("ZEL_SCREENSHOT_DIR", {});
    if (folderName.isEmpty())
        GTEST_SKIP() << "set ZEL_SCREENSHOT_DIR to write the pictures";
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(folderName));
    ASSERT_TRUE(folder.createDirectory());

    auto processor = editortest::MakeProcessor();
    ZelRotaryAudioProcessorEditor editor(*processor);
    WritePng(editor, folder.getChildFile("editor.png"));

    HelpMenu::HandleChoice(HelpMenu::about, &editor.aboutScreen);
    editor.aboutScreen.aboutAnimator.cancelAllAnimations(true);
    WritePng(editor, folder.getChildFile("about.png"));
}
