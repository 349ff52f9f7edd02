#pragma once

#include <cstdlib>

// A broken invariant is a finding: abort, so libFuzzer keeps the input that did it.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
