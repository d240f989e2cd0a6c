/*
 * Keeps an ordered list of names in a single-selection list box and turns it into text and back.
 * The list box itself holds the current items, and only the default names are stored beside it.
 * Loading a text and restoring the defaults both end in replaceItems, which leaves nothing
 * selected. The edits start from the current selection and, while items remain, set a new one, so
 * repeated calls can carry on from there.
 */
#include "ChainBox.h"

#include "ChainText.h"

#include <wx/window.h>

// No event table: the list box's own handling is all the chain needs; the
// settings notebook's buttons call the edits below.

namespace {

// Suspends redrawing for one edit; wx counts nested freezes, so the list
// redraws once, after the outermost edit.
class RedrawPause {
public:
    // The window must outlive this object, because the destructor still calls Thaw on it.
    explicit RedrawPause(wxWindow* w) : window(w) { window->Freeze(); }
    ~RedrawPause() { window->Thaw(); }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    wxWindow* window;
};

} // namespace

ChainBox::ChainBox(wxWindow* parent, wxWindowID id, const std::vector<wxString>& defaultItems)
    : wxListBox(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE, wxDefaultValidator,
                "listBox"),
      defaults(defaultItems)
{
    for (size_t i = 0; i < defaults.size(); ++i)
        Insert(defaults[i], static_cast<unsigned int>(i));
    // Index 0 exists only if something was inserted, so an empty default list starts without a
    // selection.
    if (!defaults.empty())
        SetSelection(0);
}

ChainBox::~ChainBox() = default;

void ChainBox::getItems(std::vector<wxString>& out) const
{
    out.clear();
    const unsigned int n = GetCount();
    out.reserve(n);
    for (unsigned int i = 0; i < n; ++i)
        out.push_back(GetString(i));
}

wxString ChainBox::toText() const
{
    std::vector<wxString> items;
    getItems(items);
    return chainTextOf(items);
}

void ChainBox::replaceItems(const std::vector<wxString>& items)
{
    RedrawPause pause(this);
    Clear();
    if (!items.empty()) {
        wxArrayString all;
        all.reserve(items.size());
        for (const wxString& item : items)
            all.push_back(item);
        Append(all);
    }
    SetSelection(wxNOT_FOUND);
}

void ChainBox::fromText(const wxString& text)
{
    replaceItems(chainItemsFromText(text, defaults));
}

void ChainBox::restoreDefaults()
{
    replaceItems(defaults);
}

void ChainBox::clearList()
{
    Clear();
}

bool ChainBox::hasSelection() const
{
    return GetSelection() != wxNOT_FOUND;
}

bool ChainBox::canDelete() const
{
    const int sel = GetSelection();
    if (sel == wxNOT_FOUND)
        return false;
    const wxString name = GetString(static_cast<unsigned int>(sel));
    int matches = 0;
    const unsigned int n = GetCount();
    // The selected item counts as its own first match, so a second match proves there is another
    // copy: with a, b, a and index 2 selected, the loop returns true at i = 2.
    for (unsigned int i = 0; i < n; ++i) {
        if (GetString(i) == name && ++matches == 2)
            return true;
    }
    return false;
}

void ChainBox::deleteSelected()
{
    const int sel = GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    Delete(static_cast<unsigned int>(sel));
    const int n = static_cast<int>(GetCount());
    if (n == 0)
        return;
    // Selects the item that moved up into the gap, or the new last item if the old last one went:
    // of four items, deleting index 1 selects 1 again, while deleting index 3 leaves n = 3 and
    // selects 2.
    SetSelection(sel < n ? sel : n - 1);
}

void ChainBox::cloneSelected()
{
    const int sel = GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    RedrawPause pause(this);
    Insert(GetString(static_cast<unsigned int>(sel)), static_cast<unsigned int>(sel + 1));
    SetSelection(sel + 1);
}

void ChainBox::moveDown()
{
    const int sel = GetSelection();
    if (sel == wxNOT_FOUND || sel + 1 >= static_cast<int>(GetCount()))
        return;
    RedrawPause pause(this);
    // The copy goes below the neighbour first, so deleting the original leaves
    // it at sel + 1.
    Insert(GetString(static_cast<unsigned int>(sel)), static_cast<unsigned int>(sel + 2));
    Delete(static_cast<unsigned int>(sel));
    SetSelection(sel + 1);
}

void ChainBox::moveUp()
{
    const int sel = GetSelection();
    if (sel == wxNOT_FOUND || sel == 0)
        return;
    RedrawPause pause(this);
    // Moving the item above down one place swaps the two.
    SetSelection(sel - 1);
    moveDown();
    // moveDown left the selection on the item it moved, so it is set back to the original one.
    // With a, b, c and sel = 2, b moves down to give a, c, b, and index 1 is c.
    SetSelection(sel - 1);
}
