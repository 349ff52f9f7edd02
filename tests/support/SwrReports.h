#pragma once

#include "training/SwrReport.h"

// Readings as one carrier's meter would have summed them up.
StopReadings Readings(int count, int lastSwr, int lowestSwr, int forward);

// 60 m and 30 m at a threshold of 2.0:1, started 2026-01-02 03:04 UTC. On 60 m a match at
// the threshold measured in the QRP range (9.5 W), one far off (10.5:1), one skipped and
// two not reached; on 30 m a match (1.3:1) and one just above the threshold (2.1:1).
SwrReport SmallSwrReport();
