#pragma once
#include <wx/string.h>

// A query value as it travels: letters, digits, "-", ".", "_" and "~" stay;
// every other character becomes "%" and two upper-case hexadecimal digits per
// byte of its UTF-8 form (a blank is "%20"). A character that has no UTF-8
// form (a lone surrogate) travels as U+FFFD.
wxString percentEncode(const wxString& value);
