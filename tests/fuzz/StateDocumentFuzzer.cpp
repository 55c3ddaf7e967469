// The state document's reader alone, on blocks framed as the whole-processor
// target frames them. Whatever a block restores writes as a document that
// restores every parameter to the same value.
#include "FuzzInputs.h"
#include "params/ParamValues.h"
#include "control/StateDocument.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

using namespace NALU52param;

namespace
{
using ZelFuzz::Fail;

// The values of a new processor.
struct Values
{
    float v[kNumParams];
    Values()
    {
        for (int i = 0; i < kNumParams; ++i)
            v[i] = ToNormalisedValue(FxParams[i].maxValue, FxParams[i].defaultValue);
    }
};

int Restore(const juce::MemoryBlock& block, Values& values)
{
    int applied = 0;
    StateDocument::Read(block.getData(), static_cast<int>(block.getSize()), [&](int index, float value) {
        if (index < 0 || index >= kNumParams)
            Fail("a parameter index outside the table");
        if (!(value >= 0.0f && value <= 1.0f))
            Fail("a value that is not finite or outside 0..1 is applied");
        values.v[index] = value;
        ++applied;
    });
    return applied;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Values restored;
    Restore(ZelFuzz::StateBlock(data, size), restored);
    // The round trip depends on the values alone, and most inputs restore
    // values met before (often none, leaving the defaults): a set of values
    // is checked again only once it has dropped out of a direct-mapped cache
    // of their hashes.
    static uint64_t checked[1 << 16] = {};
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const auto byte : std::string_view(reinterpret_cast<const char*>(restored.v), sizeof(restored.v)))
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
    auto& slot = checked[(hash >> 32) & (std::size(checked) - 1)];
    hash |= 1; // 0 marks an empty slot
    if (slot == hash)
        return 0;
    slot = hash;

    juce::MemoryBlock saved;
    StateDocument::Write(restored.v, 100, saved);
    Values again;
    if (Restore(saved, again) != kNumParams)
        Fail("a saved state does not restore every parameter");
    for (int i = 0; i < kNumParams; ++i)
    {
        const float v = restored.v[i], w = again.v[i];
        if (ToIntegerValue(FxParams[i].maxValue, v) != ToIntegerValue(FxParams[i].maxValue, w))
            Fail("a saved value restores to another integer");
        // Twenty decimals hold the nine digits a float needs down to 1e-11;
        // below that the text holds fewer, and the value comes back as
        // another tiny one (the integer, checked above, is the same).
        const bool sameFloat = std::memcmp(&v, &w, sizeof(float)) == 0;
        if (!sameFloat && !(std::fabs(v) < 1e-11f && std::fabs(w) < 1e-11f))
            Fail("a saved value does not restore to itself");
    }
    return 0;
}
