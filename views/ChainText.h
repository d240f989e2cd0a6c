#pragma once
// The text form of an effect chain: every item followed by "#", nothing else.
// Plain functions, so the chain list's save and restore work without a window.
#include <wx/string.h>

#include <vector>

// Every item followed by "#"; no items give the empty text.
wxString chainTextOf(const std::vector<wxString>& items);

// The items a chain text holds. A piece runs up to the next "#"; pieces are
// taken only while a character other than "#" is left, so trailing empty
// pieces are dropped and an empty piece survives only before a non-empty one.
// A text made only of "#" gives one empty piece; the empty text gives none.
std::vector<wxString> splitChainText(const wxString& text);

// The pieces of the text in their order, then every default that none of the
// pieces equals (case-sensitive), in default order.
std::vector<wxString> chainItemsFromText(const wxString& text, const std::vector<wxString>& defaults);
