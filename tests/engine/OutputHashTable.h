#pragma once
// The committed hashes of fixed renders and effect runs (OutputHash.h), taken
// from the engine before its speed work. Every later change must keep them:
// a faster engine that writes one sample differently is a different engine.
// With VRANKER_PRINT_OUTPUT_HASHES set, matchesTable prints each entry as a
// table line and passes, which is how the table was made.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace outputhash {

::testing::AssertionResult matchesTable(const std::string& name, uint64_t hash);
::testing::AssertionResult matchesTable(const std::string& name, const std::vector<double>& samples);

} // namespace outputhash
