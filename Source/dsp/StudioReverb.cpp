#include "StudioReverb.h"

namespace CZelReverb
{
CStudioReverb::CStudioReverb(float) {}
void CStudioReverb::Clear() {}
void CStudioReverb::SetLevel(float) {}
void CStudioReverb::SetDecay(float) {}
void CStudioReverb::SetDamp(float) {}
void CStudioReverb::SetDiffusion(float) {}
void CStudioReverb::SetPreDelay(float) {}
void CStudioReverb::setSize(float) {}
void CStudioReverb::SetHighShelf(float) {}
void CStudioReverb::SetLowShelf(float) {}
} // namespace CZelReverb
