// The "MidiMap.xml" reader alone, on the file's bytes decoded as a file is.
// Whatever an entry holds, every controller value maps into 0..127.
#include "FuzzInputs.h"
#include "control/MidiMap.h"
#include "control/UserDataXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MidiMap map;
    map.ReadText(UserDataXml::DecodeText(data, size));
    for (int i = 0; i < NALU52param::kNumParams; ++i)
    {
        if (map[i].cc < 0 || map[i].cc > 127)
            continue;
        for (int x = 0; x < 128; ++x)
        {
            int out = -1;
            if (MidiMap::MapValue(map[i], x, out) && (out < 0 || out > 127))
                ZelFuzz::Fail("a controller value maps outside 0..127");
        }
    }
    return 0;
}
