#pragma once
// Strict UTF-8 for text read from files: overlong forms, encoded surrogates
// and code points above U+10FFFF are invalid (wx's own decoder lets
// surrogates through, which no text of ours can be written back from).
#include <wx/string.h>

#include <cstddef>

bool isValidUtf8(const char* data, size_t size);

// The text the bytes encode; empty when they are not valid UTF-8.
wxString decodeUtf8(const char* data, size_t size);
