/*
 * Sets the gain that NextGain glides towards.
 */
#include "OutputStage.h"

#include <cmath>

void COutputStage::SetVolume(float b)
{
    // At b = 0.5, s is about 0.7071, so the target is about 0.5.
    const float s = std::sin(b * 1.5707964f);
    targetGain = s * s;
}
