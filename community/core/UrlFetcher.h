#pragma once
// Reads the whole body of one web address (http or https) into a text, each
// byte taken as one character (the body is read as ISO 8859-1). Only a 2xx
// answer whose body arrived whole counts; redirects are followed a few hops.
// The request blocks its caller; every request makes its own reader.
//
// Nothing here writes an address to any output: queries carry passcodes.
#include <wx/string.h>

#include <cstddef>

// Limits of every request, shared by the whole process (GUI thread only);
// tests shorten them so that a slow server fails within a second.
struct FetchLimits {
    long connectTimeoutMs = 5000;
    // No byte for this long ends the request, before or during the body.
    long stallTimeoutMs = 5000;
    // The whole request, redirects included.
    long deadlineMs = 30000;
    size_t maxBodyBytes = 4u << 20;
    long maxRedirects = 3;
};

class UrlFetcher {
public:
    // True when a body (possibly empty) was read; on failure buffer is empty
    // and getLastError() says why: "invalid buffer" (no buffer), "can't
    // connect" (not an http or https address with a host) or "can't open
    // stream" (no connection, timeout, error status, body cut short or too big).
    bool fetch(const wxString& url, wxString* buffer);
    wxString getLastError() const { return lastError; }

    static FetchLimits limits();
    static void setLimits(const FetchLimits& limits);

    wxString lastError;
};
