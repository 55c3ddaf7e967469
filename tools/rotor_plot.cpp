// Draws the horn and drum speeds of the rotary model through a slow -> fast
// -> slow -> brake (Front Stop) sequence as a PNG, so the ramps and the brake
// can be checked by eye. Framework-free: the picture is encoded here with
// stored (uncompressed) deflate blocks.
//
// Usage: rotor_plot [output.png]   (default docs/rotor-speeds.png)

#include "StageValue.h"
#include "rotary/Rotary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------- PNG file

class CPngWriter
{
public:
    // Palette image, 4 bits per pixel; `pixels` holds one palette index per pixel.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                      const std::vector<std::array<uint8_t, 3>>& palette)
    {
        // The uncompressed image as PNG wants it: each row is a filter byte followed by its packed
        // pixels. For 1000 x 560 that is 560 rows of 501 bytes, 280560 in all.
        std::vector<uint8_t> raw;
        const int rowBytes = (width + 1) / 2;
        raw.reserve(static_cast<size_t>((rowBytes + 1) * height));
        for (int y = 0; y < height; ++y)
        {
            raw.push_back(0); // no filter
            for (int x = 0; x < width; x += 2)
            {
                // The left pixel goes into the high half of the byte. An odd width leaves the last
                // low half at 0. Indices must stay below 16, since a larger one would spill into
                // its neighbour, and below the palette's size.
                const uint8_t hi = pixels[static_cast<size_t>(y * width + x)];
                const uint8_t lo = x + 1 < width ? pixels[static_cast<size_t>(y * width + x + 1)] : 0;
                raw.push_back(static_cast<uint8_t>((hi << 4) | lo));
            }
        }

        // The fixed PNG signature. The chunks have to follow in this order: IHDR first, PLTE
        // before IDAT, IEND last.
        std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<uint8_t> header;
        Put32(header, static_cast<uint32_t>(width));
        Put32(header, static_cast<uint32_t>(height));
        header.insert(header.end(), {4, 3, 0, 0, 0}); // depth 4, palette, deflate, no filter, no interlace
        Chunk(file, "IHDR", header);
        std::vector<uint8_t> plte;
        for (const auto& c : palette)
            plte.insert(plte.end(), c.begin(), c.end());
        Chunk(file, "PLTE", plte);
        Chunk(file, "IDAT", Zlib(raw));
        Chunk(file, "IEND", {});

        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        // The result is kept so that the file is closed even after a short write. fclose counts
        // too, because buffered data may reach the disk only then.
        const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
        return std::fclose(f) == 0 && ok;
    }

private:
    // Most significant byte first, as PNG and the zlib checksum need it: 1000 is written as 00 00
    // 03 E8.
    static void Put32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    }

    // The bare CRC-32 loop. The caller passes the start value 0xFFFFFFFF and inverts the result,
    // as PNG requires.
    static uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc)
    {
        for (size_t i = 0; i < n; ++i)
        {
            crc ^= data[i];
            // The subtraction gives a mask of all ones if the lowest bit is set and zero
            // otherwise, so the polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc;
    }

    // Appends length, type, data and checksum. The type must have four characters. The length
    // counts the data alone, whereas the checksum covers type and data but not the length, hence
    // the start mark taken after the length is written.
    static void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
    {
        Put32(out, static_cast<uint32_t>(data.size()));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Put32(out, Crc32(out.data() + start, out.size() - start, 0xFFFFFFFFu) ^ 0xFFFFFFFFu);
    }

    // A zlib stream of stored deflate blocks: no compression, which PNG allows.
    static std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw)
    {
        // The two header bytes declare deflate with a 32 KB window. Read as one number they must
        // be divisible by 31: 0x7801 is 30721, or 31 x 991.
        std::vector<uint8_t> z = {0x78, 0x01};
        size_t pos = 0;
        // The test comes last so that even empty input produces one final block, without which the
        // stream would be invalid.
        do
        {
            // A stored block's length field has 16 bits. The 280560 bytes of this picture
            // therefore take five blocks, four full ones and one of 18420 bytes.
            const size_t n = std::min<size_t>(65535, raw.size() - pos);
            const bool last = pos + n == raw.size();
            // The lowest bit marks the final block and the two zero bits above it mean "stored".
            // Every block ends on a byte boundary, so the header can be written as a whole byte.
            z.push_back(last ? 1 : 0);
            // The length goes out low byte first, followed by its complement, which decoders
            // compare with it.
            z.push_back(static_cast<uint8_t>(n & 0xff));
            z.push_back(static_cast<uint8_t>(n >> 8));
            z.push_back(static_cast<uint8_t>(~n & 0xff));
            z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
            z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
            pos += n;
        } while (pos < raw.size());

        // Adler-32 over the uncompressed bytes. Reducing both sums at every step keeps them far
        // from overflow.
        uint32_t a = 1, b = 0;
        for (uint8_t v : raw)
        {
            a = (a + v) % 65521u;
            b = (b + a) % 65521u;
        }
        Put32(z, (b << 16) | a);
        return z;
    }
};

// ---------------------------------------------------------------- drawing

// 5 x 7 capitals, digits and a little punctuation; bit 4 is the left column.
struct SGlyph
{
    char c;
    // From top to bottom, with the low five bits used: 0x11 lights the outer two columns.
    uint8_t rows[7];
};
// Text looks characters up here one by one. There are no lower-case letters and no space; a
// character that is not listed leaves a gap one cell wide.
const SGlyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
};

// The values are stored in the canvas and index the palette in main, so both lists must keep the
// same order. kWhite is 0 and also fills a new canvas.
enum Colour : uint8_t
{
    kWhite,
    kBlack,
    kGrid,
    kMarker,
    kHornColour,
    kBassColour
};

// A picture of one palette index per byte, stored row by row with y pointing down. All drawing
// ends in Set, and later shapes cover earlier ones, so the order of calls decides what stays
// visible.
class CCanvas
{
public:
    const int width, height;
    std::vector<uint8_t> pixels;

    CCanvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kWhite) {}

    // Clips to the canvas, so the shapes above it may reach over the edge without checks of their
    // own.
    void Set(int x, int y, uint8_t c)
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[static_cast<size_t>(y * width + x)] = c;
    }

    // Both corners belong to the rectangle; if x1 < x0 or y1 < y0 nothing is drawn.
    void Rect(int x0, int y0, int x1, int y1, uint8_t c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, c);
    }

    // Every `dash`-th run of pixels is left out when dash > 0.
    void Line(int x0, int y0, int x1, int y1, uint8_t c, int thickness = 1, int dash = 0)
    {
        // Bresenham's method in integers. dy is held negative, so the single error term serves
        // every direction and slope.
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy, n = 0;
        for (;;)
        {
            // With dash 4, steps 0 to 3 are drawn, 4 to 7 left out, and so on. The brush is a
            // square around the point; an even thickness leans up and left, so 4 covers offsets -2
            // to +1.
            if (dash == 0 || (n++ / dash) % 2 == 0)
                Rect(x0 - thickness / 2, y0 - thickness / 2, x0 + (thickness - 1) / 2, y0 + (thickness - 1) / 2, c);
            // Tested after drawing, so both end points are included and a line of no length still
            // gives a dot.
            if (x0 == x1 && y0 == y1)
                break;
            // Taken before either update: on a diagonal step both tests must see the same error.
            const int e2 = 2 * err;
            if (e2 >= dy)
            {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx)
            {
                err += dx;
                y0 += sy;
            }
        }
    }

    // Five columns and one blank per character, less the blank after the last: "FAST" at scale 2
    // is 4 x 12 - 2 = 46 pixels wide.
    static int TextWidth(const std::string& s, int scale) { return static_cast<int>(s.size()) * 6 * scale - scale; }

    // x and y give the top left corner. Each lit font dot becomes a square of scale x scale
    // pixels.
    void Text(int x, int y, const std::string& s, uint8_t c, int scale = 2)
    {
        for (char ch : s)
        {
            for (const SGlyph& g : kFont)
                if (g.c == ch)
                    for (int row = 0; row < 7; ++row)
                        for (int col = 0; col < 5; ++col)
                            if (g.rows[row] & (0x10 >> col))
                                Rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                     y + row * scale + scale - 1, c);
            // Advances for unknown characters as well, which is how spaces work and why TextWidth
            // needs only the string's length.
            x += 6 * scale;
        }
    }
};

// ---------------------------------------------------------------- the run

struct SEvent
{
    // Simulate walks the events with a single index, so they must be sorted by time.
    double seconds;
    int speed;
    const char* label;
};

struct SSample
{
    double seconds;
    float horn, bass;
};

// Runs the model with its parameters at their mid values (Front Stop on,
// Stop Position 0) and samples both rotor speeds 100 times a second.
std::vector<SSample> Simulate(const std::vector<SEvent>& events, double endSeconds)
{
    using namespace CZelRotaryFx;
    const float rate = 44100.0f;
    CRotary rot(rate);
    const float mid = StageFraction(64);
    // The loop works because all eight setters share one signature; a setter with another one
    // could not join the list.
    for (auto handler : {&CRotary::SetHornSlow, &CRotary::SetHornFast, &CRotary::SetBassSlow, &CRotary::SetBassFast,
                         &CRotary::SetHornUp, &CRotary::SetHornDown, &CRotary::SetBassUp, &CRotary::SetBassDown})
        (rot.*handler)(mid);
    rot.SetStopPosition(0.0f);
    rot.SetFrontStop(true);

    std::vector<SSample> out;
    size_t next = 0;
    // 26 s give 1146600 frames. The loop below includes the last one, so the curve reaches the
    // right edge with 2601 samples.
    const long frames = static_cast<long>(endSeconds * rate);
    float left, right;
    for (long n = 0; n <= frames; ++n)
    {
        // Computed from the frame number instead of summed up, so no rounding error builds up over
        // the run.
        const double t = static_cast<double>(n) / rate;
        // At most one event is applied per frame, before that frame is processed; two with the
        // same time would take effect on successive frames.
        if (next < events.size() && t >= events[next].seconds)
            rot.SetSpeed(events[next++].speed);
        // 441 frames are a hundredth of a second. The speeds are read before Process, so the first
        // sample shows the model before it has run.
        if (n % 441 == 0)
            out.push_back({t, rot.HornRotor().CurrentSpeed(), rot.BassRotor().CurrentSpeed()});
        // Silence goes in and the output is ignored; the call is there to move the rotors on by
        // one frame.
        rot.Process([](int) { return 0.0f; }, &left, &right, 1);
    }
    return out;
}

// %g drops trailing zeros, so whole numbers appear on the axes without a decimal point.
std::string Number(double v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

int main(int argc, char** argv)
{
    // The default is relative to the working directory, and its folder must exist, since fopen
    // creates none.
    const std::string path = argc > 1 ? argv[1] : "docs/rotor-speeds.png";
    const std::vector<SEvent> events = {{3.0, CZelRotaryFx::kSpeedFast, "FAST"},
                                        {12.0, CZelRotaryFx::kSpeedSlow, "SLOW"},
                                        {19.0, CZelRotaryFx::kSpeedStop, "BRAKE"}};
    const double endSeconds = 26.0;
    // Sets the scale of the vertical axis only. A faster rotor would be drawn above the plot area.
    const double topSpeed = 8.0;
    const auto samples = Simulate(events, endSeconds);

    CCanvas canvas(1000, 560);
    const int left = 90, right = 970, top = 90, bottom = 490;
    // Map time and speed to pixels, rounded to the nearest. 13 s lies at x = 530; speed 0 lies at
    // y = 490 and 8 at y = 90, since y grows downwards.
    auto X = [&](double s) { return left + static_cast<int>((right - left) * s / endSeconds + 0.5); };
    auto Y = [&](double v) { return bottom - static_cast<int>((bottom - top) * v / topSpeed + 0.5); };

    canvas.Text(left, 16, "ROTOR SPEEDS: SLOW FROM REST, FAST, SLOW, BRAKE WITH FRONT STOP", kBlack);
    canvas.Text(left, 42, "ALL SPEED AND RAMP PARAMETERS AT 64, STOP POSITION 0, 44100 HZ", kMarker);

    // The grid comes first so that markers, axes and curves cover it. Labels are right-aligned 12
    // pixels left of the axis, and 7 is half the height of the text.
    for (int v = 0; v <= static_cast<int>(topSpeed); ++v)
    {
        canvas.Line(left, Y(v), right, Y(v), kGrid);
        const std::string label = Number(v);
        canvas.Text(left - 12 - CCanvas::TextWidth(label, 2), Y(v) - 7, label, kBlack);
    }
    for (int s = 0; s <= static_cast<int>(endSeconds); s += 2)
    {
        canvas.Line(X(s), top, X(s), bottom, kGrid);
        canvas.Line(X(s), bottom, X(s), bottom + 6, kBlack);
        const std::string label = Number(s);
        canvas.Text(X(s) - CCanvas::TextWidth(label, 2) / 2, bottom + 12, label, kBlack);
    }
    for (const SEvent& e : events)
    {
        canvas.Line(X(e.seconds), top, X(e.seconds), bottom, kMarker, 1, 4);
        canvas.Text(X(e.seconds) + 6, top + 6, e.label, kMarker);
    }
    canvas.Line(left, top, left, bottom, kBlack, 2);
    canvas.Line(left, bottom, right, bottom, kBlack, 2);
    canvas.Text((left + right) / 2 - CCanvas::TextWidth("TIME (S)", 2) / 2, bottom + 38, "TIME (S)", kBlack);
    canvas.Text(8, top - 22, "REV/S", kBlack);

    // Joins neighbouring samples, hence the start at 1. There are about three samples per pixel
    // column, so ramps look smooth. The bass goes first and the horn lies on top where they meet.
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const SSample& a = samples[i - 1];
        const SSample& b = samples[i];
        canvas.Line(X(a.seconds), Y(a.bass), X(b.seconds), Y(b.bass), kBassColour, 3);
        canvas.Line(X(a.seconds), Y(a.horn), X(b.seconds), Y(b.horn), kHornColour, 3);
    }

    const int legendX = right - 190, legendY = top + 36;
    // Drawn after the curves, because the white rectangle has to blank out whatever runs beneath
    // the legend.
    canvas.Rect(legendX - 10, legendY - 10, right - 10, legendY + 52, kWhite);
    canvas.Line(legendX - 10, legendY - 10, right - 10, legendY - 10, kBlack);
    canvas.Line(legendX - 10, legendY + 52, right - 10, legendY + 52, kBlack);
    canvas.Line(legendX - 10, legendY - 10, legendX - 10, legendY + 52, kBlack);
    canvas.Line(right - 10, legendY - 10, right - 10, legendY + 52, kBlack);
    canvas.Line(legendX, legendY + 7, legendX + 40, legendY + 7, kHornColour, 4);
    canvas.Text(legendX + 52, legendY, "HORN", kBlack);
    canvas.Line(legendX, legendY + 35, legendX + 40, legendY + 35, kBassColour, 4);
    canvas.Text(legendX + 52, legendY + 28, "BASS DRUM", kBlack);

    // One entry per Colour value, in the order of that enum.
    const std::vector<std::array<uint8_t, 3>> palette = {{255, 255, 255}, {0, 0, 0},     {222, 222, 222},
                                                         {120, 120, 120}, {220, 80, 20}, {30, 90, 200}};
    if (!CPngWriter::Write(path, canvas.width, canvas.height, canvas.pixels, palette))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
