#pragma once
// The undo history: every machine-state text the user produced, oldest
// first, and the entry the window shows now. Unbounded; emptied only by a
// reset.
#include <wx/string.h>

#include <vector>

class StateHistory {
public:
    // Discards everything; text becomes the only entry.
    void reset(const wxString& text);
    // Drops the entries redo could still reach, then appends text.
    void push(const wxString& text);
    bool canUndo() const;
    bool canRedo() const;
    // The entry one step back (forward); empty when there is none.
    wxString undo();
    wxString redo();

    size_t size() const { return entries.size(); }
    size_t current() const { return index; }

private:
    std::vector<wxString> entries;
    size_t index = 0;
};
