#include "Rotary.h"

namespace CZelRotaryFx
{
CRotary::CRotary(float) {}
void CRotary::Reset() {}
void CRotary::SetSpeed(int) {}
void CRotary::SetHornSlow(float) {}
void CRotary::SetHornFast(float) {}
void CRotary::SetBassSlow(float) {}
void CRotary::SetBassFast(float) {}
void CRotary::SetHornUp(float) {}
void CRotary::SetHornDown(float) {}
void CRotary::SetBassUp(float) {}
void CRotary::SetBassDown(float) {}
void CRotary::SetStopPosition(float) {}
void CRotary::SetMemphisStyle(bool, int, int) {}
void CRotary::SetFrontStop(bool) {}
void CRotary::SetBalance(float) {}
void CRotary::SetAmbience(float) {}
void CRotary::SetCabinet(float) {}
void CRotary::SetMicAngle(float) {}
void CRotary::SetMicDistance(float) {}
void CRotary::SetHornEq(float) {}
void CRotary::SetMidReflections(float) {}
void CRotary::SetDopplerIntensity(float) {}
void CRotary::SetDryLeak(float) {}
void CRotary::SetBassPort(float) {}
void CRotary::SetFeedback(float) {}
void CRotary::SetNoises(float) {}
} // namespace CZelRotaryFx
