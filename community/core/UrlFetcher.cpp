/*
 * Performs one blocking HTTP GET through libcurl and hands the body back only if it arrived whole
 * with a 2xx status. The address is checked first, then a fresh handle gets the limits and
 * collects the bytes in a Body through appendBody. Details of a failed transfer go to standard
 * output, while the caller gets a short text in lastError.
 */
#include "UrlFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Shared by all fetchers and not locked. A change applies to fetches that start after it, since
// fetch works on its own copy.
FetchLimits currentLimits;

struct Body {
    std::string bytes;
    size_t cap = 0;
    bool overCap = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    // Tested before appending, so the collected bytes never exceed the cap, even when the server
    // announced no length or a wrong one.
    if (body->bytes.size() + n > body->cap) {
        body->overCap = true;
        return 0; // ends the transfer with a write error
    }
    body->bytes.append(data, n);
    return n;
}

// An address with the scheme http or https and a host.
bool isWebAddress(const std::string& address)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    // Without a default-scheme flag, libcurl rejects an address that has no scheme.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return false;
    char* scheme = nullptr;
    char* host = nullptr;
    // The order matters: scheme is turned into a string only after both reads succeeded, so it is
    // never null there.
    bool ok = curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host &&
              (std::string(scheme) == "http" || std::string(scheme) == "https");
    curl_free(scheme);
    curl_free(host);
    return ok;
}

void initCurlOnce()
{
    static std::once_flag once;
    // Global setup has to precede the first easy handle; curl_easy_init would otherwise do it
    // implicitly, which is not thread-safe in every libcurl build.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

FetchLimits UrlFetcher::limits()
{
    return currentLimits;
}

void UrlFetcher::setLimits(const FetchLimits& limits)
{
    currentLimits = limits;
}

bool UrlFetcher::fetch(const wxString& url, wxString* buffer)
{
    if (!buffer) {
        lastError = "invalid buffer";
        return false;
    }
    // Cleared before any check of the address, so after a failure the caller finds an empty buffer
    // instead of an earlier answer.
    buffer->clear();
    const std::string address = url.utf8_string();
    if (!isWebAddress(address)) {
        lastError = "can't connect";
        return false;
    }
    initCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        lastError = "can't open stream";
        return false;
    }
    const FetchLimits limits = currentLimits;
    Body body;
    body.cap = limits.maxBodyBytes;
    CURL* c = curl.get();
    const bool secure = address.compare(0, 6, "https:") == 0;
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https for plain http: queries carry passcodes.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    // This limit spans the whole transfer, connecting and redirects included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.deadlineMs);
    // Below one byte a second for the stall time, rounded up to whole seconds.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // 2500 ms becomes 3 seconds. The minimum of 1 matters because libcurl takes 0 as no stall
    // check at all.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, (limits.stallTimeoutMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    // Keeps libcurl from using signals for its timeouts, which is unsafe with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);

    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    // After redirects this is the status of the last response; it stays 0 when none arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK || status < 200 || status > 299) {
        if (body.overCap || result == CURLE_FILESIZE_EXCEEDED)
            std::printf("UrlFetcher::fetch: body larger than %zu bytes\n", limits.maxBodyBytes);
        else if (result != CURLE_OK)
            std::printf("UrlFetcher::fetch: %s\n", curl_easy_strerror(result));
        else
            std::printf("UrlFetcher::fetch: HTTP status %ld\n", status);
        std::fflush(stdout);
        lastError = "can't open stream";
        return false;
    }
    wxString text;
    text.reserve(body.bytes.size());
    // Each byte becomes the character of the same number, without decoding UTF-8: the bytes C3 A9
    // arrive as two characters, U+00C3 and U+00A9. The unsigned type keeps bytes from 0x80 up from
    // turning negative.
    for (unsigned char byte : body.bytes)
        text += wxUniChar(static_cast<unsigned>(byte));
    *buffer = text;
    return true;
}
