// Writes the community build settings as C++: the six endpoint addresses
// below one base address, each scrambled with its own key word, and the three
// addresses of the update check. The build runs it with the CMake cache
// variables VRANKER_COMMUNITY_URL, VRANKER_UPDATE_VERSION_URL,
// VRANKER_UPDATE_DOWNLOAD_URL and VRANKER_UPDATE_SITE.
//   make_community_settings OUT.cpp BASE VERSION_URL DOWNLOAD_URL SITE
#include "CommunityEndpoints.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One different word of 12 to 16 lower-case letters per entry.
const char* const KEY_WORDS[CommunityEndpoints::ENTRY_COUNT] = {
    "breakbeatchops", "snarerollfill", "hihatshuffle", "kickdrumpattern", "cymbalcrashride",
    "tapestopwarble"};

// Every byte as a three-digit octal escape, so no byte of an address can end
// the literal or join the next escape.
std::string literal(const std::string& text)
{
    std::string out = "\"";
    char escape[8];
    for (unsigned char c : text) {
        std::snprintf(escape, sizeof escape, "\\%03o", c);
        out += escape;
    }
    return out + "\"";
}

std::string withoutTrailingSlashes(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s OUT.cpp BASE VERSION_URL DOWNLOAD_URL SITE\n", argv[0]);
        return 2;
    }
    const std::string base = withoutTrailingSlashes(argv[2]);
    std::ostringstream out;
    out << "// Written by make_community_settings at build time; do not edit.\n"
        << "#include \"CommunityEndpoints.h\"\n#include \"UpdateCheck.h\"\n\n"
        << "const CommunityEndpoints::StoredEntry CommunityEndpoints::TABLE[] = {\n";
    for (int entry = 0; entry < CommunityEndpoints::ENTRY_COUNT; ++entry) {
        const std::string address = base + CommunityEndpoints::PATHS[entry];
        std::string check;
        CommunityEndpoints::unscramble(CommunityEndpoints::scramble(address, KEY_WORDS[entry]),
                                       KEY_WORDS[entry], &check);
        if (check != address) {
            std::fprintf(stderr, "make_community_settings: entry %d does not round-trip\n", entry);
            return 1;
        }
        out << "    {" << literal(CommunityEndpoints::scramble(address, KEY_WORDS[entry])) << ", \""
            << KEY_WORDS[entry] << "\"},\n";
    }
    out << "};\n\nUpdateAddresses builtInUpdateAddresses()\n{\n    return {"
        << literal(argv[3]) << ", " << literal(argv[4]) << ", " << literal(argv[5]) << "};\n}\n";

    // Rewritten only when it changes, so a rebuild recompiles nothing else.
    const std::string text = out.str();
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream oldText;
    oldText << old.rdbuf();
    if (old && oldText.str() == text)
        return 0;
    old.close();
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    return file.good() ? 0 : 1;
}
