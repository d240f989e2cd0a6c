#pragma once
// The main window's lock: a guard over its critical section that one thread
// may nest freely (the state check holds it while the render start takes it
// again). The depth counter is not itself protected, so only the GUI thread
// may use it; the render worker never does.
#include <wx/thread.h>

class ScopedLock {
public:
    ScopedLock(wxCriticalSection* section, int* depth) : section(section), depth(depth)
    {
        if ((*depth)++ == 0)
            section->Enter();
    }
    ~ScopedLock()
    {
        if (--*depth == 0)
            section->Leave();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    wxCriticalSection* section;
    int* depth;
};
