#pragma once
// One effect chain as an ordered list of effect names. Built with the chain's
// default names; the editing commands keep every default in the list at least
// once (names that are no default can enter only through fromText).
#include <wx/listbox.h>

#include <vector>

class ChainBox : public wxListBox {
public:
    ChainBox(wxWindow* parent, wxWindowID id, const std::vector<wxString>& defaults);
    ~ChainBox() override;

    void getItems(std::vector<wxString>& out) const;
    wxString toText() const;
    // Replaces the list by the text's items, then the defaults the text lacks;
    // nothing is selected afterwards.
    void fromText(const wxString& text);
    void restoreDefaults();
    void clearList();

    bool hasSelection() const;
    // An item is selected and its name occurs at least twice.
    bool canDelete() const;

    // Edits of the selected item; each does nothing without a selection.
    // deleteSelected does not test canDelete: the caller enables it by that.
    void deleteSelected();
    void cloneSelected();
    void moveDown();
    void moveUp();

    const std::vector<wxString>& getDefaults() const { return defaults; }

private:
    void replaceItems(const std::vector<wxString>& items);

    std::vector<wxString> defaults;
};
