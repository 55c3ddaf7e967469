// zel-artgen: draws the editor's artwork.
//
//   zel-artgen <folder>                     writes the images, at 1x and 2x, into <folder>
//   zel-artgen <folder> --preview <folder>  also writes composed views of the window
//   zel-artgen --check <folder>             draws every image again and compares it with <folder>
//   zel-artgen --icon <file> <size>         writes the application icon, size pixels square
#include "Artwork.h"
#include "ArtKit.h"

#include <functional>
#include <map>
#include <iostream>

namespace
{
using namespace artwork;
using juce::File;
using juce::Image;

// The densities every picture is drawn at: 1 for scales up to 100 %, 2 for
// the editor at any larger scale.
constexpr int kScales[] = {1, 2};

// One row per picture. The width and height cover the whole strip of frames, not one frame, and
// both main and check multiply them by the scale to get the size they demand of the drawn or
// stored image.
struct Resource
{
    // Also the key under which main finds the 1x picture for the previews, so a renamed row needs
    // the same change there.
    const char* name;             // file <name>.png at 1x, <name>_2x.png at 2x; BinaryData::<name>_png
    int width, height, numFrames; // of the 1x picture
    bool hasAlpha;
    // Draws the picture afresh on each call and must return exactly width * scale by height *
    // scale pixels, or main stops with an error.
    std::function<Image(int scale)> make;

    juce::String fileName(int scale) const
    {
        // "knob" gives knob.png at scale 1 and knob_2x.png at scale 2.
        return juce::String(name) + (scale == 1 ? "" : "_" + juce::String(scale) + "x") + ".png";
    }
};

const std::vector<Resource>& resources()
{
    // Built on the first call and shared from then on; its order is the order of writing and
    // checking. The knob strip's 3104 rows are 97 x 32, which fits the frame indexes 0 to 96 that
    // composeWindow computes.
    static const std::vector<Resource> list{
        {"louvre_shine", 680, 292, frames::louvre, true, [](int s) { return makeLouvreStrip(s); }},
        {"knob", 32, 3104, frames::knob, true, [](int s) { return makeKnobStrip(s); }},
        {"about", 680, 229, 1, false, [](int s) { return makeAbout(s); }},
        {"background", 680, 229, 1, false, [](int s) { return makeBackground(s); }},
        {"button_bypass", 59, 70, frames::button, true, [](int s) { return makeButtonStrip(ButtonKind::bypass, s); }},
        {"button_edit", 59, 70, frames::button, true, [](int s) { return makeButtonStrip(ButtonKind::edit, s); }},
        {"button_help", 59, 70, frames::button, true, [](int s) { return makeButtonStrip(ButtonKind::help, s); }},
        {"arrow_down", 46, 52, frames::button, true, [](int s) { return makeArrowStrip(false, s); }},
        {"arrow_up", 46, 46, frames::button, true, [](int s) { return makeArrowStrip(true, s); }},
        {"speed_switch", 120, 120, frames::lever, true, [](int s) { return makeSwitchStrip(s); }},
    };
    return list;
}

// What a picture looks like once written and read back: PNG keeps the
// colours unpremultiplied, so faint pixels may change on the way.
Image throughPng(const Image& img)
{
    // check compares a stored file with this round trip and not with the raw drawing, so the
    // rounding of faint pixels is the same on both sides and an exact match can be demanded.
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(img, out);
    return juce::ImageFileFormat::loadFrom(out.getData(), out.getDataSize());
}

// Largest channel difference and the mean one, over every pixel.
struct Difference
{
    int largest = 0;
    double mean = 0.0;
};

// Walks the size of a and reads b at the same coordinates, so b must be at least as large as a,
// and a must not be empty because the mean divides by its pixel count.
Difference compare(const Image& a, const Image& b)
{
    Difference d;
    const Image::BitmapData pa(a, Image::BitmapData::readOnly), pb(b, Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour(x, y), cb = pb.getPixelColour(x, y);
            // The channel values are promoted to int before the subtraction, so 10 - 250 gives
            // -240 and counts as 240 instead of wrapping round.
            const int diffs[4] = {std::abs(ca.getAlpha() - cb.getAlpha()), std::abs(ca.getRed() - cb.getRed()),
                                  std::abs(ca.getGreen() - cb.getGreen()), std::abs(ca.getBlue() - cb.getBlue())};
            for (int v : diffs)
            {
                d.largest = std::max(d.largest, v);
                sum += v;
            }
        }
    // Averages over channels, not pixels: in a 2 x 1 picture, one channel off by 8 gives 8 / (4 *
    // 2) = 1.0. Starting with 4.0 keeps the whole product in floating point.
    d.mean = sum / (4.0 * a.getWidth() * a.getHeight());
    return d;
}

// The 2x picture shrunk by half must stay the 1x picture: the same shapes
// and colours, only finer. Edges of shapes drawn at another density may
// move by part of a pixel, so single pixels can differ; the mean may not.
constexpr double kMaxMeanShrunkDifference = 2.0;
// Tests every picture and reports all problems in one run, where main stops at the first. The
// result is the process exit code.
int check(const File& folder)
{
    // Each file adds at most one failure: the chain of tests reports only the first problem, and
    // the shrink test runs only when both files of a picture have passed. That keeps the unsigned
    // subtraction in the summary from going below zero.
    int failures = 0;
    const auto fail = [&failures](const juce::String& file, const juce::String& problem) {
        std::cerr << file << ": " << problem << "\n";
        ++failures;
    };

    for (const auto& r : resources())
    {
        std::map<int, Image> committed;
        for (int scale : kScales)
        {
            const auto fileName = r.fileName(scale);
            // The tests that follow build on each other: validity, then size, then alpha channel,
            // and only then the pixels, because compare needs pictures of matching size. The pixel
            // test has no tolerance; a single channel off by 1 is a failure.
            const Image img = juce::ImageFileFormat::loadFrom(folder.getChildFile(fileName));
            const int w = r.width * scale, h = r.height * scale;
            if (!img.isValid())
                fail(fileName, "missing or unreadable");
            else if (img.getWidth() != w || img.getHeight() != h)
                fail(fileName, "is " + juce::String(img.getWidth()) + " x " + juce::String(img.getHeight())
                                   + ", expected " + juce::String(w) + " x " + juce::String(h));
            else if (img.hasAlphaChannel() != r.hasAlpha)
                fail(fileName, r.hasAlpha ? "has no alpha channel" : "has an alpha channel");
            else if (const auto d = compare(img, throughPng(r.make(scale))); d.largest != 0)
                fail(fileName, "differs from what the drawing code makes now (largest difference "
                                   + juce::String(d.largest) + "); run zel-artgen " + folder.getFullPathName());
            else
                committed[scale] = img;
        }

        // Two entries mean that both densities passed. The keys 1 and 2 are scales, not positions,
        // so a change to kScales must be carried over to this block.
        if (committed.size() == 2)
        {
            // Both sides become ARGB first, so pictures with and without an alpha channel are
            // compared in the same format.
            const auto shrunk = artkit::downsample(committed[2].convertedToFormat(Image::ARGB), 2);
            const auto d = compare(shrunk, committed[1].convertedToFormat(Image::ARGB));
            std::cout << r.fileName(2) << " shrunk by half against " << r.fileName(1) << ": mean difference "
                      << juce::String(d.mean, 3) << ", largest " << d.largest << "\n";
            if (d.mean > kMaxMeanShrunkDifference)
                fail(r.fileName(2),
                     "shrunk by half is not the 1x picture (mean difference " + juce::String(d.mean, 3) + ")");
        }
    }
    // Ten pictures at two densities make 20 files; with one failure the line reads "19 of 20".
    const auto total = resources().size() * std::size(kScales);
    std::cout << total - (size_t)failures << " of " << total << " images as expected\n";
    return failures == 0 ? 0 : 1;
}

// The 1x pictures a composed view is made of. main fills them by position and they all share one
// type, so a changed order here compiles there without complaint and puts pictures in the wrong
// places.
struct Pieces
{
    Image background, about, louvre, knob, lever, up, down, edit, bypass, help;
};

void drawLabel(juce::Graphics& g, const juce::String& text)
{
    // What the editor's program label draws: bold 14, inset 5 from the left.
    g.setColour(juce::Colour(0xffabab2a));
    g.setFont(juce::Font(14.0f, juce::Font::bold));
    g.drawText(text, layout::programLabel.reduced(5, 1), juce::Justification::centredLeft, true);
}

// Paints from back to front at 1x, the background first, since later pictures cover earlier ones.
// The flag pressed affects only the next and edit buttons; the previous and help buttons stay at
// frame 0. knobs must point to three values from 0 to 1.
Image composeWindow(const Pieces& p, int hornFrame, int bassFrame, const float knobs[3], int lever, bool pressed,
                    bool bypassOn)
{
    using namespace layout;
    Image img(Image::RGB, windowW, windowH, true);
    juce::Graphics g(img);
    g.drawImageAt(p.background, 0, 0);
    // Horn and bass are cut from the same louvre strip, each with its own frame number and its own
    // height in the window.
    g.drawImageAt(frameOf(p.louvre, frames::louvre, hornFrame), 0, hornStripY);
    g.drawImageAt(frameOf(p.louvre, frames::louvre, bassFrame), 0, bassStripY);
    g.drawImageAt(frameOf(p.up, 2, pressed ? 1 : 0), nextButton.getX(), nextButton.getY());
    g.drawImageAt(frameOf(p.down, 2, 0), prevButton.getX(), prevButton.getY());
    drawLabel(g, "001 Classic Full Organ");
    g.drawImageAt(frameOf(p.edit, 2, pressed ? 1 : 0), editButton.getX(), editButton.getY());
    g.drawImageAt(frameOf(p.bypass, 2, bypassOn ? 1 : 0), bypassButton.getX(), bypassButton.getY());
    g.drawImageAt(frameOf(p.help, 2, 0), helpButton.getX(), helpButton.getY());
    // The product is truncated, not rounded: 0.5 shows frame 48, 0.3 shows 28 (from 28.8), 0.999
    // shows 95 and only 1.0 reaches the last frame, 96.
    for (int i = 0; i < 3; ++i)
        g.drawImageAt(frameOf(p.knob, frames::knob, (int)(96.0 * (double)knobs[i])), knobX[i], knobY);
    g.drawImageAt(frameOf(p.lever, frames::lever, lever), speedSwitch.getX(), speedSwitch.getY());
    return img;
}

Image composeAbout(const Pieces& p)
{
    Image img(Image::RGB, layout::windowW, layout::windowH, true);
    juce::Graphics g(img);
    g.drawImageAt(p.about, 0, 0);
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(12.0f));
    g.drawFittedText("Version: 1.0.1 - build date: 5 Mar 2031 Drawn and built by the ZelRotary team.\n"
                     "ZelRotary v.2.1 - 2-OCT-2018 - ZelMultiDrive v.1.0 - 2-OCT-2018",
                     juce::Rectangle<int>(0, 180, 680, 59).reduced(5, 1), juce::Justification::centred, 2);
    return img;
}

// Low resampling quality takes the nearest pixel, so each source pixel becomes a hard-edged block
// that can be inspected. An area of 430 x 60 at factor 3 gives 1290 x 180. Keep the area inside
// the source: the clipped part is stretched over the whole output.
Image zoomed(const Image& src, juce::Rectangle<int> area, int factor)
{
    Image out(Image::RGB, area.getWidth() * factor, area.getHeight() * factor, true);
    juce::Graphics g(out);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImage(src.getClippedImage(area), out.getBounds().toFloat());
    return out;
}

bool writePreviews(const File& folder, const Pieces& p)
{
    // The results are joined with &=, which does not short-circuit, so a failed write still lets
    // the remaining views be tried and only turns the final result false.
    bool ok = folder.createDirectory().wasOk();
    const float mid[3] = {0.5f, 0.3f, 0.75f};
    // Both ends of the knob's travel and a value just short of the top, which land on frames 0, 96
    // and 95.
    const float ends[3] = {0.0f, 1.0f, 0.999f};
    const Image main = composeWindow(p, 37, 20, mid, 0, false, false);
    ok &= artkit::writePng(main, folder.getChildFile("preview-main.png"));
    const Image states = composeWindow(p, 50, 8, ends, 2, true, true);
    ok &= artkit::writePng(states, folder.getChildFile("preview-states.png"));
    ok &= artkit::writePng(zoomed(states, {250, 0, 430, 60}, 3), folder.getChildFile("zoom-bar-states.png"));
    ok &= artkit::writePng(zoomed(states, {250, 60, 180, 169}, 4), folder.getChildFile("zoom-plate-states.png"));
    ok &= artkit::writePng(composeWindow(p, 62, 30, mid, 1, false, false), folder.getChildFile("preview-stop.png"));
    ok &= artkit::writePng(composeAbout(p), folder.getChildFile("preview-about.png"));
    ok &= artkit::writePng(zoomed(main, {250, 60, 180, 169}, 4), folder.getChildFile("zoom-plate.png"));
    ok &= artkit::writePng(zoomed(main, {250, 0, 430, 60}, 3), folder.getChildFile("zoom-bar.png"));
    ok &= artkit::writePng(zoomed(main, {0, 0, 260, 140}, 3), folder.getChildFile("zoom-left.png"));
    ok &= artkit::writePng(zoomed(main, {420, 140, 260, 89}, 3), folder.getChildFile("zoom-badge.png"));
    // Horn and bass share the frame k here, and only the rows from 80 to 135 are kept, so the
    // louvres can be compared across the three files.
    for (int k : {24, 30, 44})
        ok &= artkit::writePng(zoomed(composeWindow(p, k, k, mid, 0, false, false), {0, 80, 680, 56}, 2),
                               folder.getChildFile("louvres-" + juce::String(k) + ".png"));
    return ok;
}
} // namespace

// Returns 0 on success, 1 when drawing, writing or checking fails, and 2 for a wrong command line.
// Relative paths start from the working directory.
int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(argv[i]);

    if (args.size() == 2 && args[0] == "--check")
        return check(File::getCurrentWorkingDirectory().getChildFile(args[1]));

    // Text that is not a number reads as 0 and fails the range test. The call then falls through
    // to the usage message, because its first argument starts with a dash.
    if (args.size() == 3 && args[0] == "--icon" && args[2].getIntValue() >= 16 && args[2].getIntValue() <= 1024)
    {
        const File file = File::getCurrentWorkingDirectory().getChildFile(args[1]);
        if (file.getParentDirectory().createDirectory().wasOk()
            && artkit::writePng(makeIcon(args[2].getIntValue()), file))
            return 0;
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    // Catches misspelled or incomplete options, so that "--chek" is not taken for an output
    // folder. What passes is one folder, or a folder followed by --preview and a second one.
    if (args.isEmpty() || args[0].startsWith("-")
        || (args.size() != 1 && !(args.size() == 3 && args[1] == "--preview")))
    {
        std::cerr << "usage: zel-artgen <folder> [--preview <folder>]\n       zel-artgen --check <folder>\n"
                     "       zel-artgen --icon <file> <size 16..1024>\n";
        return 2;
    }

    const File out = File::getCurrentWorkingDirectory().getChildFile(args[0]);
    if (!out.createDirectory().wasOk())
    {
        std::cerr << "cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    std::map<juce::String, Image> made;
    for (const auto& r : resources())
    {
        for (int scale : kScales)
        {
            const auto fileName = r.fileName(scale);
            Image img = r.make(scale);
            // Tested before writing, so a picture of the wrong size never replaces the file on
            // disk. Files written earlier in the run stay.
            if (img.getWidth() != r.width * scale || img.getHeight() != r.height * scale)
            {
                std::cerr << fileName << ": drawn at the wrong size\n";
                return 1;
            }
            if (!artkit::writePng(img, out.getChildFile(fileName)))
            {
                std::cerr << "cannot write " << fileName << "\n";
                return 1;
            }
            // Only the 1x pictures are kept, because the previews place them at 1x window
            // coordinates.
            if (scale == 1)
                made[r.name] = img;
            std::cout << "wrote " << fileName << " (" << img.getWidth() << " x " << img.getHeight() << ", "
                      << r.numFrames << (r.numFrames == 1 ? " frame)\n" : " frames)\n");
        }
    }

    // Three arguments can only mean --preview here; the usage test has turned away the other
    // forms.
    if (args.size() == 3)
    {
        // Follows the member order of Pieces. A name that is not in resources() would quietly
        // yield an empty image, since operator[] inserts one.
        const Pieces p{made["background"],    made["about"],      made["louvre_shine"], made["knob"],
                       made["speed_switch"],  made["arrow_up"],   made["arrow_down"],   made["button_edit"],
                       made["button_bypass"], made["button_help"]};
        if (!writePreviews(File::getCurrentWorkingDirectory().getChildFile(args[2]), p))
        {
            std::cerr << "cannot write the previews\n";
            return 1;
        }
    }
    return 0;
}
