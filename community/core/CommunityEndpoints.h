#pragma once
// The six addresses of the community preset service. The program holds none
// of them as plain text: each is stored scrambled beside its own key word (a
// table written at build time from one base address, see
// tools/make_community_settings.cpp) and unscrambled anew for every request.
// When the environment variable VRANKER_COMMUNITY_URL is set, its value
// replaces the base address in front of the same paths, so tests and users
// can point the program at a service of their own.
#include "KeyPermutation.h"

#include <string>
#include <vector>

class CommunityEndpoints {
public:
    enum Entry { SHARE = 0, PRESET_LIST, NEW_USER, REQUEST_PASSCODE, DOWNLOAD, RATING, ENTRY_COUNT };

    struct StoredEntry {
        const char* stored;
        const char* key;
    };
    // Written at build time; a key word is 12 to 16 lower-case letters.
    static const StoredEntry TABLE[ENTRY_COUNT];
    // Each endpoint's path below the base address, by entry.
    static constexpr const char* PATHS[ENTRY_COUNT] = {"/share",    "/presets",  "/newuser",
                                                      "/passcode", "/download", "/rate"};
    static constexpr const char* BASE_URL_VARIABLE = "VRANKER_COMMUNITY_URL";

    std::string getShareUrl() const { return getEndpoint(SHARE); }
    std::string getPresetListUrl() const { return getEndpoint(PRESET_LIST); }
    std::string getNewUserUrl() const { return getEndpoint(NEW_USER); }
    std::string getRequestPasscodeUrl() const { return getEndpoint(REQUEST_PASSCODE); }
    std::string getDownloadUrl() const { return getEndpoint(DOWNLOAD); }
    std::string getRatingUrl() const { return getEndpoint(RATING); }

    // The address of entry 0 to 5; empty for any other number.
    std::string getEndpoint(int entry) const;

    // out receives the address whose scrambled form is stored.
    static void unscramble(const std::string& stored, const std::string& key, std::string* out)
    {
        out->clear();
        std::vector<int> values;
        for (char c : stored)
            values.push_back(static_cast<signed char>(c));
        KeyPermutation<int> permutation(key, values);
        std::vector<int> result;
        permutation.apply(result);
        for (int v : result)
            out->push_back(static_cast<char>(v));
    }

    // The stored form of an address: its character i goes where the
    // permutation's inverse index i points, so unscramble restores it exactly.
    static std::string scramble(const std::string& address, const std::string& key)
    {
        KeyPermutation<int> permutation(key, std::vector<int>(address.size()));
        std::string stored(address.size(), '\0');
        for (size_t i = 0; i < address.size(); ++i)
            stored[permutation.inverse[i]] = address[i];
        return stored;
    }
};
