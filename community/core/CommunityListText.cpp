/*
 * Takes the service's list text apart and prepares its fields for display and sorting. Records are
 * cut at "%" and then at ",", both through splitPieces; rating sums and vote counts stay text
 * until leadingInt reads them. The functions share no state, so they can be called in any order.
 */
#include "CommunityListText.h"

#include "SampleMath.h"

#include <climits>
#include <cstdlib>

namespace communitylist {

std::vector<wxString> splitPieces(const wxString& text, wxUniChar separator)
{
    std::vector<wxString> pieces;
    if (text.empty())
        return pieces;
    wxString current;
    for (wxUniChar c : text) {
        if (c == separator) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    pieces.push_back(current);
    // Only trailing empties go: "a,,b,," gives "a", "" and "b", so field positions before the last
    // filled one stay right.
    while (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    if (pieces.empty())
        pieces.push_back(wxString());
    return pieces;
}

std::vector<std::vector<wxString>> parseCommunityList(const wxString& text)
{
    std::vector<std::vector<wxString>> records;
    for (const wxString& record : splitPieces(text, '%')) {
        std::vector<wxString> fields = splitPieces(record, ',');
        if (fields.size() >= 5)
            records.push_back(std::move(fields));
    }
    return records;
}

int leadingInt(const wxString& text)
{
    const std::string s = text.utf8_string();
    const long v = std::strtol(s.c_str(), nullptr, 10);
    // strtol stops at the range of long by itself; these tests matter where long is wider than
    // int.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

wxString ratingStars(int n)
{
    if (n < 1 || n > 5)
        n = 3;
    wxString stars;
    for (int i = 0; i < 5; ++i)
        stars += i < n ? wxUniChar(0x2605) : wxUniChar(0x2606);
    return stars;
}

wxString ratingText(const wxString& ratingSum, const wxString& votes)
{
    const int v = leadingInt(votes);
    // Leaving here on zero also keeps the division below from dividing by zero.
    if (v == 0)
        return wxString(wxUniChar(0x2606), 5) + " (0 votes)";
    // A sum of 7 over 2 votes is 3.5 and shows four stars.
    const int average = SampleMath::toShort(static_cast<double>(leadingInt(ratingSum)) / v);
    return ratingStars(average) + wxString::Format(" (%d", v) + (v == 1 ? " vote)" : " votes)");
}

bool hasVotes(const wxString& votes)
{
    return leadingInt(votes) != 0;
}

std::u16string utf16Units(const wxString& text)
{
    std::u16string out;
    for (wxUniChar c : text) {
        unsigned v = c.GetValue();
        if (v >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
            v -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(v));
        }
    }
    return out;
}

std::u16string sortKey(const wxString& text)
{
    return utf16Units(text.Lower());
}

} // namespace communitylist
