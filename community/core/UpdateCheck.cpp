/*
 * Fetches the version text, compares its first four characters with the program's own code, and
 * words the download link.
 */
#include "UpdateCheck.h"

#include "UrlFetcher.h"

// Keep this at four characters: it is compared as text with a four-character code, where "1170" is
// above "1160" at the third character.
const char* const PROGRAM_VERSION_CODE = "1160";

UpdateVerdict judgeVersionBody(const wxString& body, wxString* code)
{
    if (body.length() < 4)
        return UpdateVerdict::UnexpectedFormat;
    const wxString first = body.substr(0, 4);
    if (code)
        *code = first;
    // Character by character, by character code.
    return first.compare(PROGRAM_VERSION_CODE) > 0 ? UpdateVerdict::Newer : UpdateVerdict::Latest;
}

UpdateVerdict checkVersion(const std::string& versionUrl, wxString* code)
{
    wxString body;
    {
        UrlFetcher fetcher;
        if (!fetcher.fetch(wxString::FromUTF8(versionUrl), &body))
            return UpdateVerdict::NotRead;
    }
    return judgeVersionBody(body, code);
}

wxString downloadLinkLabel(const wxString& code, const std::string& site)
{
    wxString label = "download version ";
    // code must hold at least three characters, which judgeVersionBody ensures for Latest and
    // Newer.
    label << code[0] << "." << code[1] << "." << code[2] << " from ";
    return label + wxString::FromUTF8(site);
}
