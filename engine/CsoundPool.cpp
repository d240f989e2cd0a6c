/*
 * Lends out compiled Csound instances and takes them back for reuse. acquire makes a key from the
 * command line and its files, moves a matching idle instance out of the list or compiles a new
 * one, and wraps it in a Lease. When the Lease ends, giveBack rewinds the instance and puts it at
 * the front of the list. One mutex guards that list, and the slow work of compiling, rewinding and
 * destroying stays outside it.
 */
#include "CsoundPool.h"

#include <sys/stat.h>

#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Idle instances kept in all; a render that performs many slices at once
// uses as many instances as it has threads.
constexpr size_t kMaxIdle = 32;

struct Idle {
    std::string key;
    std::unique_ptr<WrapCSound> csound;
};

// The command line, then the identity of each of its tokens that names a file.
std::string keyOf(const wxString& commandLine)
{
    const wxScopedCharBuffer line = commandLine.ToUTF8();
    std::string key(line.data(), line.length());
    for (const std::string& token : WrapCSound::splitCommandLine(commandLine)) {
        struct stat st;
        if (stat(token.c_str(), &st) != 0)
            continue;
        // The newline lets commandLineOf cut the command line off again. "csound a.csd" becomes
        // "csound a.csd", newline, "a.csd 1700.5 2048 77"; tokens that stat can't find add
        // nothing.
        key += '\n' + token + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) +
               ' ' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_ino);
    }
    return key;
}

// The command line part of a key.
std::string commandLineOf(const std::string& key)
{
    return key.substr(0, key.find('\n'));
}

} // namespace

struct CsoundPool::State {
    std::mutex lock;
    // Most recently returned first.
    std::list<Idle> idle;
};

CsoundPool& CsoundPool::shared()
{
    static CsoundPool* pool = new CsoundPool;
    return *pool;
}

CsoundPool::CsoundPool() : state_(new State) {}

CsoundPool::Lease CsoundPool::acquire(const wxString& commandLine)
{
    std::string key = keyOf(commandLine);
    std::vector<std::unique_ptr<WrapCSound>> stale;
    std::unique_ptr<WrapCSound> found;
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        const std::string line = commandLineOf(key);
        for (auto it = state_->idle.begin(); it != state_->idle.end();) {
            if (!found && it->key == key) {
                found = std::move(it->csound);
                it = state_->idle.erase(it);
            } else if (it->key != key && commandLineOf(it->key) == line) {
                // The same command line over files that have changed since.
                stale.push_back(std::move(it->csound));
                it = state_->idle.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Destroyed after the lock is released, so other threads don't wait for it.
    stale.clear();
    // Two threads that both find nothing idle each compile their own instance.
    if (!found)
        found = std::make_unique<WrapCSound>(commandLine);
    return Lease(*this, std::move(key), std::move(found));
}

void CsoundPool::giveBack(const std::string& key, std::unique_ptr<WrapCSound> csound)
{
    // An instance that can't be rewound is destroyed with the parameter on return.
    if (!csound->rewind())
        return;
    // Declared before the guard, so it is destroyed after the guard unlocks. The 33rd idle
    // instance pushes out the one at the back.
    std::unique_ptr<WrapCSound> dropped;
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->idle.push_front({key, std::move(csound)});
    if (state_->idle.size() > kMaxIdle) {
        dropped = std::move(state_->idle.back().csound);
        state_->idle.pop_back();
    }
}

CsoundPool::Lease::Lease(CsoundPool& pool, std::string key, std::unique_ptr<WrapCSound> csound)
    : pool_(&pool), key_(std::move(key)), csound_(std::move(csound))
{
    keep_ = csound_->isCompiled();
}

CsoundPool::Lease::Lease(Lease&& other) noexcept
    : pool_(other.pool_), key_(std::move(other.key_)), csound_(std::move(other.csound_)), keep_(other.keep_)
{
    other.keep_ = false;
}

CsoundPool::Lease::~Lease()
{
    if (csound_ && keep_)
        pool_->giveBack(key_, std::move(csound_));
}
