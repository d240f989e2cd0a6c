#pragma once
// The update check without its dialog: reads the version resource, whose body
// begins with the four characters of the newest version code, and compares
// them with this program's code as text.
#include <wx/string.h>

#include <string>

// This program's version code, also the configuration's "version".
extern const char* const PROGRAM_VERSION_CODE;

// Settings of the build (VRANKER_UPDATE_VERSION_URL, VRANKER_UPDATE_DOWNLOAD_URL,
// VRANKER_UPDATE_SITE).
struct UpdateAddresses {
    std::string versionUrl;
    std::string downloadUrl;
    std::string site;
};
UpdateAddresses builtInUpdateAddresses();

enum class UpdateVerdict { NotRead, UnexpectedFormat, Latest, Newer };

// The verdict on a body that was read whole; code receives its first four
// characters when it has them.
UpdateVerdict judgeVersionBody(const wxString& body, wxString* code);

// Reads versionUrl (the request is over when this returns) and judges it.
UpdateVerdict checkVersion(const std::string& versionUrl, wxString* code);

// "download version 1.1.7 from " and the site, for the code "1170".
wxString downloadLinkLabel(const wxString& code, const std::string& site);
