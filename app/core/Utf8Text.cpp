/*
 * Checks a whole run of bytes by lead byte and narrowed second-byte range, and converts it only if
 * all of it passes.
 */
#include "Utf8Text.h"

bool isValidUtf8(const char* data, size_t size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size;) {
        const unsigned char c = s[i];
        size_t length;
        // The range of the second byte narrows for the lead bytes that would
        // start an overlong form, a surrogate or a code point past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are left out because they could only start an overlong form; they end in
            // the last branch.
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length test comes first, so no byte past the end is read. E0 80 80 fails here, as 80
        // lies below the narrowed low of A0.
        if (size - i < length || s[i + 1] < low || s[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return false;
        i += length;
    }
    return true;
}

wxString decodeUtf8(const char* data, size_t size)
{
    // Empty input and invalid input both give an empty text; a caller that must tell them apart
    // asks isValidUtf8.
    if (size == 0 || !isValidUtf8(data, size))
        return wxString();
    return wxString::FromUTF8(data, size);
}
