#pragma once
// A failed property aborts, so libFuzzer keeps the input that broke it.
#include <cstdlib>

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace
