#pragma once
// Event pumping and screen capture for the view tests (under Xvfb).
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace viewtest {

// Lets the shown windows map, size and paint.
inline void pump(int rounds = 15)
{
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

// Deletes a test frame at once: Destroy() defers it to a later idle pass, when
// the buffers its views point to may already be gone.
inline void destroyNow(wxWindow* frame)
{
    frame->Hide();
    delete frame;
}

// A PNG path in the given folder under the working folder, made when missing.
inline wxString shotPath(const char* folder, const char* name)
{
    const wxString dir = wxFileName::GetCwd() + "/" + folder;
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir + "/" + name;
}

// What the screen shows of a window's client area.
inline wxImage capture(wxWindow* w)
{
    const wxSize size = w->GetClientSize();
    const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    wxMemoryDC mem(bitmap);
    wxScreenDC screen;
    mem.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, origin.x, origin.y);
    mem.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

inline int darkPixels(const wxImage& image, const wxRect& area)
{
    int n = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (x < image.GetWidth() && y < image.GetHeight() && image.GetRed(x, y) < 64 &&
                image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64)
                ++n;
    return n;
}

} // namespace viewtest
