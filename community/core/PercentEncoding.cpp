/*
 * Encodes text for a query one code point at a time: unreserved characters are copied, others pass
 * through their UTF-8 bytes into hexadecimal.
 */
#include "PercentEncoding.h"

#include <string>

namespace {

std::string utf8Of(unsigned cp)
{
    // Must come before the length is chosen, or a surrogate would take the three-byte branch and
    // give invalid UTF-8.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC gives E2 82 AC: the top four bits, then two groups of six.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool isUnreserved(unsigned cp)
{
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') ||
           cp == '-' || cp == '.' || cp == '_' || cp == '~';
}

} // namespace

wxString percentEncode(const wxString& value)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (wxUniChar c : value) {
        const unsigned cp = c.GetValue();
        if (isUnreserved(cp)) {
            out += static_cast<char>(cp);
            continue;
        }
        // The byte has to be unsigned: as a negative char, 0xE2 shifted by four would index before
        // HEX.
        for (unsigned char byte : utf8Of(cp)) {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        }
    }
    return wxString::FromAscii(out.c_str());
}
