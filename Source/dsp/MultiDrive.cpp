#include "MultiDrive.h"

CMultiDrive::CMultiDrive(float) {}

void CMultiDrive::SetDrive(float) {}

void CMultiDrive::SetFeedback(float) {}
