#pragma once
// A program the end-to-end run starts as a process of its own: argv form (no
// shell), its own environment, standard output and error into files. Only
// this child is ever signalled, by its process id.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    // The environment of this process with the given variables set (an empty
    // value removes a variable).
    static std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes);

    // Starts argv[0] (a path, or a name looked up in PATH) with env; stdout and stderr go to the files
    // named (empty: inherited). Throws std::runtime_error when it cannot start.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& stdoutPath, const std::string& stderrPath);
    // Kills a child that still runs and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child; }
    // Whether it still runs (reaps it when it has ended).
    bool running();
    // Waits up to limit for the end; the exit status, or nothing while it runs.
    // A child ended by a signal reports 128 + the signal's number.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    // SIGKILL, then reaps it.
    void kill();

    // Runs a short-lived program to its end and returns its exit status and
    // its standard output (standard error is inherited).
    static int run(const std::vector<std::string>& argv, std::string* output = nullptr);

private:
    pid_t child = -1;
    std::optional<int> status;
};
