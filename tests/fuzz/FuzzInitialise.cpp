// Every fuzz target starts the framework once, as a host would.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZelFuzz::Initialise();
    return 0;
}
