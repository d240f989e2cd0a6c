#pragma once
// A test fixture with a community test server of its own: the client points
// at it through VRANKER_COMMUNITY_URL, and the request limits are short, so
// a server that stalls fails the request within about a second.
#include "CommunityTestServer.h"
#include "UrlFetcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

class CommunityServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<CommunityTestServer>();
        setenv("VRANKER_COMMUNITY_URL", server->baseUrl().c_str(), 1);
        savedLimits = UrlFetcher::limits();
        UrlFetcher::setLimits(shortLimits());
    }

    void TearDown() override
    {
        UrlFetcher::setLimits(savedLimits);
        unsetenv("VRANKER_COMMUNITY_URL");
        server.reset();
    }

    static FetchLimits shortLimits()
    {
        FetchLimits limits;
        limits.connectTimeoutMs = 1000;
        limits.stallTimeoutMs = 1000;
        limits.deadlineMs = 3000;
        limits.maxBodyBytes = 64 * 1024;
        return limits;
    }

    // An address where nothing listens: the port of a server just stopped.
    static std::string deadAddress()
    {
        CommunityTestServer gone;
        return gone.baseUrl();
    }

    // The request line the server saw for a path and query.
    static std::string line(const std::string& target) { return "GET " + target + " HTTP/1.1"; }

    std::unique_ptr<CommunityTestServer> server;
    FetchLimits savedLimits;
};
