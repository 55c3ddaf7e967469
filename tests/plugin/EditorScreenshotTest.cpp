#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/HelpMenu.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <functional>

// Pictures of the editor for the documentation: set ZEL_SCREENSHOT_DIR to
// the folder that receives editor-100.png, editor-150.png, editor-200.png,
// the areas of their text (editor-100-text-areas.txt...) and about.png. The
// editor shows the factory programs, as after an installation.
namespace
{
void WritePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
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

    const std::pair<float, const char*> sizes[] = {
        {1.0f, "editor-100.png"}, {1.5f, "editor-150.png"}, {2.0f, "editor-200.png"}};
    for (auto [scale, name] : sizes)
    {
        editor.setScaleFactor(scale);
        const auto image = host.createComponentSnapshot(host.getLocalBounds());
        EXPECT_EQ(image.getWidth(), juce::roundToInt(680.0f * scale));
        WritePng(image, folder.getChildFile(name));
        WriteTextAreas(host, folder.getChildFile(juce::String(name).replace(".png", "-text-areas.txt")));
    }

    editor.setScaleFactor(1.0f);
    HelpMenu::HandleChoice(HelpMenu::about, &editor.aboutScreen);
    editor.aboutScreen.aboutAnimator.cancelAllAnimations(true);
    WritePng(host.createComponentSnapshot(host.getLocalBounds()), folder.getChildFile("about.png"));
}
