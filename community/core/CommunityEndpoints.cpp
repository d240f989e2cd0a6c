/*
 * Turns an entry number into a request address, taking the environment's base when that is set and
 * not empty, else the scrambled table.
 */
#include "CommunityEndpoints.h"

#include <cstdlib>

std::string CommunityEndpoints::getEndpoint(int entry) const
{
    if (entry < 0 || entry >= ENTRY_COUNT)
        return std::string();
    const char* base = std::getenv(BASE_URL_VARIABLE);
    if (base && *base) {
        std::string address(base);
        // PATHS begin with "/", so a base ending in one would give "//share".
        while (!address.empty() && address.back() == '/')
            address.pop_back();
        return address + PATHS[entry];
    }
    std::string address;
    unscramble(TABLE[entry].stored, TABLE[entry].key, &address);
    return address;
}
