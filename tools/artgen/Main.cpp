// zel-artgen: draws the editor's artwork.
//
//   zel-artgen <folder>                     writes the ten images into <folder>
//   zel-artgen <folder> --preview <folder>  also writes composed views of the window
//   zel-artgen --check <folder>             verifies the sizes of the images in <folder>
//   zel-artgen --icon <file> <size>         writes the application icon, size pixels square
#include "Artwork.h"
#include "ArtKit.h"

#include <functional>
#include <iostream>

namespace
{
using namespace artwork;
using juce::File;
using juce::Image;

struct Resource
{
    const char* fileName;   // becomes BinaryData::<name with '.' as '_'>
    int width, height, numFrames;
    bool hasAlpha;
    std::function<Image()> make;
};

const std::vector<Resource>& resources()
{
    static const std::vector<Resource> list {
        { "louvre_shine.png", 680, 292, frames::louvre, true, [] { return makeLouvreStrip(); } },
        { "knob.png", 32, 3104, frames::knob, true, [] { return makeKnobStrip(); } },
        { "about.png", 680, 229, 1, false, [] { return makeAbout(); } },
        { "background.png", 680, 229, 1, false, [] { return makeBackground(); } },
        { "button_bypass.png", 59, 70, frames::button, true, [] { return makeButtonStrip (ButtonKind::bypass); } },
        { "button_edit.png", 59, 70, frames::button, true, [] { return makeButtonStrip (ButtonKind::edit); } },
        { "button_help.png", 59, 70, frames::button, true, [] { return makeButtonStrip (ButtonKind::help); } },
        { "arrow_down.png", 46, 52, frames::button, true, [] { return makeArrowStrip (false); } },
        { "arrow_up.png", 46, 46, frames::button, true, [] { return makeArrowStrip (true); } },
        { "speed_switch.png", 120, 120, frames::lever, true, [] { return makeSwitchStrip(); } },
    };
    return list;
}

int check (const File& folder)
{
    int failures = 0;
    for (const auto& r : resources())
    {
        const File f = folder.getChildFile (r.fileName);
        const Image img = juce::ImageFileFormat::loadFrom (f);
        juce::String problem;
        if (! img.isValid())
            problem = "missing or unreadable";
        else if (img.getWidth() != r.width || img.getHeight() != r.height)
            problem = "is " + juce::String (img.getWidth()) + " x " + juce::String (img.getHeight());
        else if (img.getHeight() % r.numFrames != 0)
            problem = "height not a multiple of its frame count";
        else if (img.hasAlphaChannel() != r.hasAlpha)
            problem = r.hasAlpha ? "has no alpha channel" : "has an alpha channel";

        if (problem.isNotEmpty())
        {
            std::cerr << r.fileName << ": " << problem << " (expected " << r.width << " x " << r.height << ")\n";
            ++failures;
        }
    }
    std::cout << resources().size() - (size_t) failures << " of " << resources().size() << " images as expected\n";
    return failures == 0 ? 0 : 1;
}

struct Pieces
{
    Image background, about, louvre, knob, lever, up, down, edit, bypass, help;
};

void drawLabel (juce::Graphics& g, const juce::String& text)
{
    // What the editor's program label draws: bold 14, inset 5 from the left.
    g.setColour (juce::Colour (0xffabab2a));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (text, layout::programLabel.reduced (5, 1), juce::Justification::centredLeft, true);
}

Image composeWindow (const Pieces& p, int hornFrame, int bassFrame, const float knobs[3], int lever,
                     bool pressed, bool bypassOn)
{
    using namespace layout;
    Image img (Image::RGB, windowW, windowH, true);
    juce::Graphics g (img);
    g.drawImageAt (p.background, 0, 0);
    g.drawImageAt (frameOf (p.louvre, frames::louvre, hornFrame), 0, hornStripY);
    g.drawImageAt (frameOf (p.louvre, frames::louvre, bassFrame), 0, bassStripY);
    g.drawImageAt (frameOf (p.up, 2, pressed ? 1 : 0), nextButton.getX(), nextButton.getY());
    g.drawImageAt (frameOf (p.down, 2, 0), prevButton.getX(), prevButton.getY());
    drawLabel (g, "001 Classic Full Organ");
    g.drawImageAt (frameOf (p.edit, 2, pressed ? 1 : 0), editButton.getX(), editButton.getY());
    g.drawImageAt (frameOf (p.bypass, 2, bypassOn ? 1 : 0), bypassButton.getX(), bypassButton.getY());
    g.drawImageAt (frameOf (p.help, 2, 0), helpButton.getX(), helpButton.getY());
    for (int i = 0; i < 3; ++i)
        g.drawImageAt (frameOf (p.knob, frames::knob, (int) (96.0 * (double) knobs[i])), knobX[i], knobY);
    g.drawImageAt (frameOf (p.lever, frames::lever, lever), speedSwitch.getX(), speedSwitch.getY());
    return img;
}

Image composeAbout (const Pieces& p)
{
    Image img (Image::RGB, layout::windowW, layout::windowH, true);
    juce::Graphics g (img);
    g.drawImageAt (p.about, 0, 0);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (12.0f));
    g.drawFittedText ("Version: 1.0.1 - build date: 5 Mar 2031 Drawn and built by the ZelRotary team.\n"
                      "ZelRotary v.2.1 - 2-OCT-2018 - ZelMultiDrive v.1.0 - 2-OCT-2018",
                      juce::Rectangle<int> (0, 180, 680, 59).reduced (5, 1), juce::Justification::centred, 2);
    return img;
}

Image zoomed (const Image& src, juce::Rectangle<int> area, int factor)
{
    Image out (Image::RGB, area.getWidth() * factor, area.getHeight() * factor, true);
    juce::Graphics g (out);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (src.getClippedImage (area), out.getBounds().toFloat());
    return out;
}

bool writePreviews (const File& folder, const Pieces& p)
{
    bool ok = folder.createDirectory().wasOk();
    const float mid[3] = { 0.5f, 0.3f, 0.75f };
    const float ends[3] = { 0.0f, 1.0f, 0.999f };
    const Image main = composeWindow (p, 37, 20, mid, 0, false, false);
    ok &= artkit::writePng (main, folder.getChildFile ("preview-main.png"));
    const Image states = composeWindow (p, 50, 8, ends, 2, true, true);
    ok &= artkit::writePng (states, folder.getChildFile ("preview-states.png"));
    ok &= artkit::writePng (zoomed (states, { 250, 0, 430, 60 }, 3), folder.getChildFile ("zoom-bar-states.png"));
    ok &= artkit::writePng (zoomed (states, { 250, 60, 180, 169 }, 4), folder.getChildFile ("zoom-plate-states.png"));
    ok &= artkit::writePng (composeWindow (p, 62, 30, mid, 1, false, false), folder.getChildFile ("preview-stop.png"));
    ok &= artkit::writePng (composeAbout (p), folder.getChildFile ("preview-about.png"));
    ok &= artkit::writePng (zoomed (main, { 250, 60, 180, 169 }, 4), folder.getChildFile ("zoom-plate.png"));
    ok &= artkit::writePng (zoomed (main, { 250, 0, 430, 60 }, 3), folder.getChildFile ("zoom-bar.png"));
    ok &= artkit::writePng (zoomed (main, { 0, 0, 260, 140 }, 3), folder.getChildFile ("zoom-left.png"));
    ok &= artkit::writePng (zoomed (main, { 420, 140, 260, 89 }, 3), folder.getChildFile ("zoom-badge.png"));
    for (int k : { 24, 30, 44 })
        ok &= artkit::writePng (zoomed (composeWindow (p, k, k, mid, 0, false, false), { 0, 80, 680, 56 }, 2),
                                folder.getChildFile ("louvres-" + juce::String (k) + ".png"));
    return ok;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.size() == 2 && args[0] == "--check")
        return check (File::getCurrentWorkingDirectory().getChildFile (args[1]));

    if (args.size() == 3 && args[0] == "--icon" && args[2].getIntValue() >= 16 && args[2].getIntValue() <= 1024)
    {
        const File file = File::getCurrentWorkingDirectory().getChildFile (args[1]);
        if (file.getParentDirectory().createDirectory().wasOk()
            && artkit::writePng (makeIcon (args[2].getIntValue()), file))
            return 0;
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    if (args.isEmpty() || args[0].startsWith ("-") || (args.size() != 1 && ! (args.size() == 3 && args[1] == "--preview")))
    {
        std::cerr << "usage: zel-artgen <folder> [--preview <folder>]\n       zel-artgen --check <folder>\n"
                     "       zel-artgen --icon <file> <size 16..1024>\n";
        return 2;
    }

    const File out = File::getCurrentWorkingDirectory().getChildFile (args[0]);
    if (! out.createDirectory().wasOk())
    {
        std::cerr << "cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    std::map<juce::String, Image> made;
    for (const auto& r : resources())
    {
        Image img = r.make();
        if (img.getWidth() != r.width || img.getHeight() != r.height)
        {
            std::cerr << r.fileName << ": drawn at the wrong size\n";
            return 1;
        }
        if (! artkit::writePng (img, out.getChildFile (r.fileName)))
        {
            std::cerr << "cannot write " << r.fileName << "\n";
            return 1;
        }
        made[r.fileName] = img;
        std::cout << "wrote " << r.fileName << " (" << r.width << " x " << r.height << ", "
                  << r.numFrames << (r.numFrames == 1 ? " frame)\n" : " frames)\n");
    }

    if (args.size() == 3)
    {
        const Pieces p { made["background.png"], made["about.png"], made["louvre_shine.png"], made["knob.png"],
                         made["speed_switch.png"], made["arrow_up.png"], made["arrow_down.png"],
                         made["button_edit.png"], made["button_bypass.png"], made["button_help.png"] };
        if (! writePreviews (File::getCurrentWorkingDirectory().getChildFile (args[2]), p))
        {
            std::cerr << "cannot write the previews\n";
            return 1;
        }
    }
    return 0;
}
