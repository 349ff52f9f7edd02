// Built everywhere but Windows: no installer there looks for a running copy.
#include "util/RunningMark.h"

void HoldRunningMark(const wchar_t *) {}
