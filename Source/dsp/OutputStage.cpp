#include "OutputStage.h"

void COutputStage::SetVolume(float) {}
