/*
 * Looks up the WAV file rendered for a machine-state text, and deletes the stored files from disk
 * when the cache is cleared.
 */
#include "PlayCache.h"

#include <cstdio>

wxString PlayCache::find(const wxString& state) const
{
    const auto it = files.find(state);
    return it == files.end() ? wxString() : it->second;
}

bool PlayCache::add(const wxString& state, const wxString& renderedFrom, const wxString& file)
{
    if (state.empty() || renderedFrom != state || file.empty())
        return false;
    // Adding again under the same state replaces the name; the earlier file stays on disk.
    files[state] = file;
    return true;
}

bool PlayCache::holds(const wxString& path) const
{
    if (path.empty())
        return false;
    for (const auto& entry : files) {
        if (entry.second == path)
            return true;
    }
    return false;
}

void PlayCache::clear()
{
    for (const auto& entry : files) {
        // A file already gone is no failure.
        std::remove(entry.second.fn_str());
    }
    files.clear();
}
