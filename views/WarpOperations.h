#pragma once
// The warp operations: fixed rearrangements of 2, 4, 8 or 16 positions, each a
// table of the source row for every output column from the left.

#include <cstdint>
#include <cstddef>

struct WarpTableEntry {
    const char* name;
    const std::int32_t* pattern;
    std::uint32_t length;
};

// The operations in list order; the tables live in static storage.
const WarpTableEntry* warpTable();
std::size_t warpTableSize();
