// Arbitrary sequences of parameter values, interleaved with audio blocks of
// any size. Each step is one byte naming the operation, followed by its
// operands:
//   0..36   setValue on that parameter with the next byte as its integer
//   37..73  setValue on parameter (op - 37) with the next 4 bytes as a float
//           (any bits: negative, huge, infinite, NaN)
//   74      SetParameter with the next 4 + 4 bytes as index and value
//   75      a program selection: the next byte, any index
//   76      prepareToPlay at the rate the next byte picks
//   other   a block of (op - 76) x 16 frames
// (the figures for 37 parameters; they move with the table's length)
// A processor is built for every input; after the last step every
// parameter's value must be what the DSP last received.
#include "FuzzSupport.h"

#include <cstring>

using namespace NALU52param;

namespace
{
constexpr int kSetInteger = 2 * kNumParams;
constexpr int kSelectProgram = kSetInteger + 1;
constexpr int kPrepare = kSetInteger + 2;

struct Reader
{
    const uint8_t* data;
    size_t size;

    bool Has(size_t n) const { return size >= n; }
    template <typename T>
    T Take()
    {
        T value{};
        std::memcpy(&value, data, sizeof(T));
        data += sizeof(T);
        size -= sizeof(T);
        return value;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 32000.0, 22050.0, 384000.0};
    auto p = ZelFuzz::MakeProcessor();
    p->prepareToPlay(44100.0, 512);
    juce::MidiBuffer midi;
    int64_t position = 0;

    Reader in{data, size};
    while (in.Has(1))
    {
        const int op = in.Take<uint8_t>();
        if (op < kNumParams && in.Has(1))
            Param(*p, op).setValue(ToNormalisedValue(FxParams[op].maxValue, in.Take<uint8_t>()));
        else if (op >= kNumParams && op < 2 * kNumParams && in.Has(4))
            Param(*p, op - kNumParams).setValue(in.Take<float>());
        else if (op == kSetInteger && in.Has(8))
        {
            const auto index = in.Take<int32_t>();
            p->SetParameter(index, in.Take<int32_t>());
        }
        else if (op == kSelectProgram && in.Has(1))
            p->setCurrentProgram(in.Take<int8_t>());
        else if (op == kPrepare && in.Has(1))
            p->prepareToPlay(rates[in.Take<uint8_t>() % 8], 512);
        else if (op > kPrepare)
            ZelFuzz::RunBlock(*p, (op - kPrepare) * 16, midi, position);
    }
    ZelFuzz::RunBlock(*p, 16, midi, position);

    for (int i = 0; i < kNumParams; ++i)
        if (p->GetSignalChain().LastValue(i) != Param(*p, i).IntegerValue())
            ZelFuzz::Fail("the DSP lost a parameter's last value");
    return 0;
}
