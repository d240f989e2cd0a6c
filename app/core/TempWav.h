#pragma once
// A new WAV file name in the run's private folder for a file the window plays.
#include <wx/string.h>

#include <string>
#include <vector>

struct TempWav {
    // For the players and the list of files to delete.
    wxString wide;
    // For the WAV writer.
    std::string narrow;

    bool empty() const { return wide.empty(); }

    // Reserves a unique name ending in ".wav" and appends it, with the empty
    // placeholder that keeps it unique, to the files the window deletes when
    // it closes. Empty (and nothing listed) when no name can be made.
    static TempWav reserve(std::vector<wxString>& tempFiles);
};
