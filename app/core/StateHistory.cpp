/*
 * Holds the texts in one vector with an index on the shown one: undo and redo just move the index.
 */
#include "StateHistory.h"

void StateHistory::reset(const wxString& text)
{
    entries.assign(1, text);
    index = 0;
}

void StateHistory::push(const wxString& text)
{
    // With five entries and index 2, three stay and the new text becomes the fourth.
    if (!entries.empty())
        entries.resize(index + 1);
    entries.push_back(text);
    index = entries.size() - 1;
}

bool StateHistory::canUndo() const
{
    return index != 0;
}

bool StateHistory::canRedo() const
{
    // Adding to index, not subtracting from size, keeps an empty history from wrapping round.
    return index + 1 < entries.size();
}

wxString StateHistory::undo()
{
    if (!canUndo())
        return wxString();
    return entries[--index];
}

wxString StateHistory::redo()
{
    if (!canRedo())
        return wxString();
    return entries[++index];
}
