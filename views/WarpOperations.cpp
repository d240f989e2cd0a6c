/*
 * Holds the reorderings as constant arrays, plus one table that pairs each array with its name and
 * length. Callers walk that table with the pointer from warpTable and the count from
 * warpTableSize. Each array lists every row from 0 to its length minus 1 exactly once, so no
 * source position is lost or doubled; an edited array must keep to that.
 */
#include "WarpOperations.h"

#include <iterator>

namespace {

// These are data: a family's sizes are not derived from one another.
const std::int32_t invert2[] = {1, 0};
const std::int32_t invert4[] = {3, 2, 1, 0};
const std::int32_t invert8[] = {7, 6, 5, 4, 3, 2, 1, 0};
const std::int32_t invert16[] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
// The sizes differ in shape: the 4 table starts 3, 0, while the 8 and 16 tables start at row 0 and
// alternate between the low and the high end.
const std::int32_t glideEast4[] = {3, 0, 2, 1};
const std::int32_t glideEast8[] = {0, 7, 1, 6, 2, 5, 3, 4};
const std::int32_t glideEast16[] = {0, 15, 1, 14, 2, 13, 3, 12, 4, 11, 5, 10, 6, 9, 7, 8};
// The 4 and 16 tables are their glide east tables read backwards. The 8 table starts 3, 4, where
// glideEast8 read backwards would start 4, 3.
const std::int32_t glideWest4[] = {1, 2, 0, 3};
const std::int32_t glideWest8[] = {3, 4, 2, 5, 1, 6, 0, 7};
const std::int32_t glideWest16[] = {8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15, 0};
// The outer columns stay and a middle run is reversed: columns 1 to 2 of 4, 2 to 5 of 8, and 5 to
// 11 of 16, where column 4 keeps row 4.
const std::int32_t flipCenter4[] = {0, 2, 1, 3};
const std::int32_t flipCenter8[] = {0, 1, 5, 4, 3, 2, 6, 7};
const std::int32_t flipCenter16[] = {0, 1, 2, 3, 4, 11, 10, 9, 8, 7, 6, 5, 12, 13, 14, 15};
// Each of these is the flipCenter table of the same size read backwards.
const std::int32_t invertFlip4[] = {3, 1, 2, 0};
const std::int32_t invertFlip8[] = {7, 6, 2, 3, 4, 5, 1, 0};
const std::int32_t invertFlip16[] = {15, 14, 13, 12, 5, 6, 7, 8, 9, 10, 11, 4, 3, 2, 1, 0};
const std::int32_t halfFirst4[] = {2, 3, 0, 1};
const std::int32_t halfFirst8[] = {4, 5, 6, 7, 0, 1, 2, 3};
const std::int32_t halfFirst16[] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
const std::int32_t halfFirstInv4[] = {2, 3, 1, 0};
const std::int32_t halfFirstInv8[] = {4, 5, 6, 7, 3, 2, 1, 0};
const std::int32_t halfFirstInv16[] = {8, 9, 10, 11, 12, 13, 14, 15, 7, 6, 5, 4, 3, 2, 1, 0};
const std::int32_t sampleHold4[] = {2, 0, 3, 1};
const std::int32_t sampleHold8[] = {4, 2, 7, 0, 3, 6, 1, 5};
const std::int32_t sampleHold16[] = {0, 6, 13, 3, 8, 9, 2, 5, 1, 11, 14, 4, 15, 12, 7, 10};

// std::size needs the array itself, so the length follows the initializer and a plain pointer
// would not compile.
#define WARP_ENTRY(name, table) {name, table, static_cast<std::uint32_t>(std::size(table))}

// The position in this list is the index WarpGrid uses, so an entry inserted in the middle
// renumbers those after it.
const WarpTableEntry table[] = {
    WARP_ENTRY("invert 2x2", invert2),
    WARP_ENTRY("invert 4x4", invert4),
    WARP_ENTRY("invert 8x8", invert8),
    WARP_ENTRY("invert 16x16", invert16),
    WARP_ENTRY("glide east 4x4", glideEast4),
    WARP_ENTRY("glide east 8x8", glideEast8),
    WARP_ENTRY("glide east 16x16", glideEast16),
    WARP_ENTRY("glide west 4x4", glideWest4),
    WARP_ENTRY("glide west 8x8", glideWest8),
    WARP_ENTRY("glide west 16x16", glideWest16),
    WARP_ENTRY("flip center 4x4", flipCenter4),
    WARP_ENTRY("flip center 8x8", flipCenter8),
    WARP_ENTRY("flip center 16x16", flipCenter16),
    WARP_ENTRY("invert&flip center 4x4", invertFlip4),
    WARP_ENTRY("invert&flip center 8x8", invertFlip8),
    WARP_ENTRY("invert&flip center 16x16", invertFlip16),
    WARP_ENTRY("2nd half 1st 4x4", halfFirst4),
    WARP_ENTRY("2nd half 1st 8x8", halfFirst8),
    WARP_ENTRY("2nd half 1st 16x16", halfFirst16),
    WARP_ENTRY("2nd half 1st&inv 1st 4x4", halfFirstInv4),
    WARP_ENTRY("2nd half 1st&inv 1st 8x8", halfFirstInv8),
    WARP_ENTRY("2nd half 1st&inv 1st 16x16", halfFirstInv16),
    WARP_ENTRY("sample&hold 4x4", sampleHold4),
    WARP_ENTRY("sample&hold 8x8", sampleHold8),
    WARP_ENTRY("sample&hold 16x16", sampleHold16),
};

#undef WARP_ENTRY

} // namespace

const WarpTableEntry* warpTable()
{
    return table;
}

// Counted here, where the array type is known; the pointer from warpTable no longer carries the
// length.
std::size_t warpTableSize()
{
    return std::size(table);
}
