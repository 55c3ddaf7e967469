#include "EditorTestSupport.h"
#include "editor/HelpMenu.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <functional>

// Pictures of the editor for the documentation: set ZEL_SCREENSHOT_DIR to
// the folder that receives editor.png, the areas of its text and about.png.
namespace
{
void WritePng(juce::Component& c, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(c.createComponentSnapshot(c.getLocalBounds()), out));
}

// The areas of the visible labels, one "x y width height" line each. Text is
// drawn by each system's own font code, so a comparison of the pictures of
// two platforms leaves these out.
void WriteTextAreas(juce::Component& top, const juce::File& file)
{
    juce::String lines;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (!child->isVisible())
                continue;
            if (dynamic_cast<juce::Label*>(child) != nullptr)
            {
                const auto r = top.getLocalArea(&c, child->getBounds());
                lines << r.getX() << " " << r.getY() << " " << r.getWidth() << " " << r.getHeight() << "\n";
            }
            visit(*child);
        }
    };
    visit(top);
    ASSERT_TRUE(file.replaceWithText(lines));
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
    WriteTextAreas(editor, folder.getChildFile("editor-text-areas.txt"));

    HelpMenu::HandleChoice(HelpMenu::about, &editor.aboutScreen);
    editor.aboutScreen.aboutAnimator.cancelAllAnimations(true);
    WritePng(editor, folder.getChildFile("about.png"));
}
