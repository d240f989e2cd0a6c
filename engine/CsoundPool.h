#pragma once
// Compiled Csound instances kept between the transforms that use them, so a
// render no longer creates, compiles and destroys one per effect call. An
// instance is handed out to one caller at a time and rewound to the start of
// its score when it comes back. Instances are kept by command line and by
// the identity (modification time, size, inode) of every file the command
// line names, so an orchestra the user edits is compiled again.
//
// Only instances that compiled and performed are kept: a caller that meets a
// failure sees it, with its messages, exactly as with a fresh instance.
// The pool is made on first use and never destroyed, so a render that ends
// while the program exits never meets a pool that is gone.
#include "WrapCSound.h"

#include <wx/string.h>

#include <memory>

class CsoundPool {
public:
    static CsoundPool& shared();

    // One instance, the caller's alone until the lease ends.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();

        WrapCSound& operator*() { return *csound_; }
        WrapCSound* operator->() { return csound_.get(); }
        // The instance failed the caller: it is destroyed, not kept.
        void discard() { keep_ = false; }

    private:
        friend class CsoundPool;
        Lease(CsoundPool& pool, std::string key, std::unique_ptr<WrapCSound> csound);
        CsoundPool* pool_;
        std::string key_;
        std::unique_ptr<WrapCSound> csound_;
        bool keep_ = true;
    };

    // An idle instance of this command line, or a new one compiled from it
    // (a compile failure reports itself as WrapCSound's constructor does).
    Lease acquire(const wxString& commandLine);

    CsoundPool(const CsoundPool&) = delete;
    CsoundPool& operator=(const CsoundPool&) = delete;

private:
    CsoundPool();
    struct State;
    void giveBack(const std::string& key, std::unique_ptr<WrapCSound> csound);
    State* state_;
};
