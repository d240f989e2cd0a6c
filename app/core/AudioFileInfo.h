#pragma once
// What a player needs to know of a file before it loads it: whether it holds
// audio at all (media controls accept any file and fail later), and its length.
#include <wx/string.h>

#include <cstdint>

struct AudioFileInfo {
    bool readable = false;
    // frames / rate, truncated; 0 for a file without frames.
    int64_t lengthMs = 0;

    // Reads the header only.
    static AudioFileInfo of(const wxString& path);
};
