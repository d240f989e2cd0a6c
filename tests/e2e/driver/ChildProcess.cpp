/*
 * Starts programs with posix_spawnp and follows them until they are reaped. A ChildProcess object
 * keeps the process id and, once the child has ended, its decoded status; that stored status tells
 * running(), waitFor() and kill() that the id must no longer be used. The static run() needs no
 * object: it spawns, collects standard output through a pipe and then waits. Both ways share
 * spawn() for the launch and decode() for the result.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The result borrows the strings' buffers, so the source vector must outlive it and stay
// unchanged. The null pointer at the end is how the spawned program finds the end of its argument
// or environment list.
std::vector<char*> pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (const std::string& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// An exit code passes through unchanged, and a death by signal becomes 128 plus its number, so
// SIGKILL (9) gives 137.
int decode(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions)
{
    std::vector<char*> args = pointers(argv);
    std::vector<char*> vars = pointers(env);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so the message is made from that value and not
    // from errno. An empty argv throws std::out_of_range at at(0).
    const int failed = posix_spawnp(&pid, argv.at(0).c_str(), actions, nullptr, args.data(), vars.data());
    if (failed)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    return pid;
}

} // namespace

std::vector<std::string> ChildProcess::environmentWith(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Inherited entries with a changed name are dropped first, so the new value appended below
        // does not end up beside an old one.
        if (!changes.count(name))
            out.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            out.push_back(name + "=" + value);
    return out;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const std::string& stdoutPath, const std::string& stderrPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a child that reads it gets end of file at once and does not
    // wait for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!stdoutPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    try {
        child = spawn(argv, env, &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    if (running())
        kill();
}

bool ChildProcess::running()
{
    // After a child is reaped the system may give its id to another process, so a stored status
    // must stop further waits on it.
    if (child <= 0 || status)
        return false;
    int waitStatus = 0;
    // WNOHANG makes waitpid return 0 while the child runs. An error returns -1, which counts as
    // not running and leaves status empty.
    const pid_t done = waitpid(child, &waitStatus, WNOHANG);
    if (done == child) {
        status = decode(waitStatus);
        return false;
    }
    return done == 0;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One more poll after the deadline catches a child that ended just then. If the loop stopped
    // because it had ended, status is already set and this changes nothing.
    running();
    return status;
}

void ChildProcess::kill()
{
    if (child <= 0 || status)
        return;
    ::kill(child, SIGKILL);
    int waitStatus = 0;
    if (waitpid(child, &waitStatus, 0) == child)
        status = decode(waitStatus);
}

int ChildProcess::run(const std::vector<std::string>& argv, std::string* output)
{
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The write end must become descriptor 1 before both original pipe descriptors are closed in
    // the child.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    pid_t pid = -1;
    try {
        pid = spawn(argv, env, &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end, or read() would never report end of file.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    // The pipe is emptied before waiting for the exit: a child with more output than the pipe
    // holds would otherwise block in its write and never end. Only an interrupted read is
    // repeated.
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (output)
        *output = text;
    return decode(waitStatus);
}
