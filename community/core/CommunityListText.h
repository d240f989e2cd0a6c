#pragma once
// The community list text and what the presets page shows of it: records
// each followed by "%", fields separated by "," (preset title, user, sample
// file name, rating sum, number of votes). Plain text functions, shared by
// the settings notebook and the client, and reachable by a fuzzer.
#include <wx/string.h>

#include <string>
#include <vector>

namespace communitylist {

// Pieces between separators; empty pieces count only when a non-empty one
// follows, and a text of separators alone gives one empty piece.
std::vector<wxString> splitPieces(const wxString& text, wxUniChar separator);

// The records with at least five fields, each as its fields; others are skipped.
std::vector<std::vector<wxString>> parseCommunityList(const wxString& text);

// The C library's decimal reading: blanks and a sign, digits as far as they
// go, 0 without digits; limited to the int range.
int leadingInt(const wxString& text);

// Five stars, as many filled as n; a value outside 1 to 5 gives three.
wxString ratingStars(int n);

// The rating column: the average (rounded half away from zero) as stars and
// the vote count; five empty stars and "(0 votes)" without votes.
wxString ratingText(const wxString& ratingSum, const wxString& votes);

bool hasVotes(const wxString& votes);

// The text as UTF-16 code units, the order the lists sort paths in.
std::u16string utf16Units(const wxString& text);

// A list cell's sort key: lower-cased UTF-16 code units; a prefix sorts first.
std::u16string sortKey(const wxString& text);

} // namespace communitylist
