/*
 * Joins item names into one text and splits such a text again, adding the defaults it lacks. The
 * round trip is not exact for each list: trailing empty items can be lost, and an item containing
 * "#" does not come back whole.
 */
#include "ChainText.h"

#include <algorithm>

namespace {
const wxUniChar separator('#');
}

wxString chainTextOf(const std::vector<wxString>& items)
{
    wxString text;
    for (const wxString& item : items) {
        text += item;
        text += separator;
    }
    return text;
}

std::vector<wxString> splitChainText(const wxString& text)
{
    std::vector<wxString> pieces;
    if (text.empty())
        return pieces;
    const std::wstring s = text.ToStdWstring();
    const std::wstring sep(1, L'#');
    if (s.find_first_not_of(sep) == std::wstring::npos) {
        pieces.emplace_back();
        return pieces;
    }
    size_t pos = 0;
    // For "a##b##" this yields a, an empty piece and b, then stops at pos = 5 where only "#" is
    // left.
    while (s.find_first_not_of(sep, pos) != std::wstring::npos) {
        const size_t end = s.find(sep, pos);
        if (end == std::wstring::npos) {
            pieces.emplace_back(s.substr(pos));
            break;
        }
        pieces.emplace_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return pieces;
}

std::vector<wxString> chainItemsFromText(const wxString& text, const std::vector<wxString>& defaults)
{
    std::vector<wxString> items = splitChainText(text);
    const size_t fromText = items.size();
    for (const wxString& name : defaults) {
        // Only the pieces from the text are searched, so a name listed twice in defaults but
        // absent from the text is appended twice.
        if (std::find(items.begin(), items.begin() + fromText, name) == items.begin() + fromText)
            items.push_back(name);
    }
    return items;
}
