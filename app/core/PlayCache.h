#pragma once
// The rendered loops written for playing, one WAV file per machine-state
// text, so that playing a state again loads its file without a render or a
// write. A file is stored only under the state its render was started from.
#include "TempWav.h"

#include <wx/string.h>

#include <cstddef>
#include <map>
#include <vector>

class PlayCache {
public:
    // New names go onto tempFiles (the window deletes those on close), which
    // must outlive the cache.
    explicit PlayCache(std::vector<wxString>& tempFiles) : tempFiles(tempFiles) {}

    // The file holding state's render; empty when there is none.
    wxString find(const wxString& state) const;
    // A new name for the output about to be written.
    TempWav reserve() { return TempWav::reserve(tempFiles); }
    // Stores file under state once it was written and loaded. renderedFrom
    // is the state the written output was rendered from (empty when unknown):
    // any other than state is refused, so no state plays another's render.
    bool add(const wxString& state, const wxString& renderedFrom, const wxString& file);
    // Whether path is one of the stored files (a player may be holding it).
    bool holds(const wxString& path) const;
    // Forgets every entry and removes the stored files: for a new open. Stop
    // playback first when holds() the file the players have loaded.
    void clear();
    size_t size() const { return files.size(); }

private:
    std::vector<wxString>& tempFiles;
    std::map<wxString, wxString> files;
};
