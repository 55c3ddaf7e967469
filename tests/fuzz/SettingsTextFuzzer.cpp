// The "Settings.xml" reader alone, on the file's bytes decoded as a file is.
#include "FuzzInputs.h"
#include "control/Settings.h"
#include "control/UserDataXml.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto s = Settings::FromText(UserDataXml::DecodeText(data, size));
    // Any step gives a gain (infinite or zero at the ends of int), never NaN.
    if (std::isnan(s.OutputLevelGain()))
        ZelFuzz::Fail("the output level gives no gain");
    return 0;
}
