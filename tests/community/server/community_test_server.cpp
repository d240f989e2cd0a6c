// The community test server as a program, for tests that start the whole
// vranker: prints its base address on the first line, then serves until it
// is sent SIGINT or SIGTERM.
//   community_test_server [--user NAME PASSCODE]... [--version CODE]
//                         [--preset TITLE USER SAMPLE STATE]...
#include "CommunityTestServer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    // Blocked before the server's threads start, so only sigwait sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        CommunityTestServer server;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--user" && i + 2 < argc) {
                server.addUser(argv[i + 1], argv[i + 2]);
                i += 2;
            } else if (arg == "--version" && i + 1 < argc) {
                server.setVersionBody(argv[++i]);
            } else if (arg == "--preset" && i + 4 < argc) {
                server.addPreset({argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4], 0, 0});
                i += 4;
            } else {
                std::fprintf(stderr, "community_test_server: unknown argument %s\n", argv[i]);
                return 2;
            }
        }
        std::printf("%s\n", server.baseUrl().c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stop, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "community_test_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
