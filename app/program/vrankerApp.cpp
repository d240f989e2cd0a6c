// The program: the application object starts the one main window.
#include "vrankerFrame.h"

#include <wx/app.h>

#include <cstdio>
#include <cstdlib>

class vrankerApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new vrankerFrame(nullptr, _("vranker"));
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(vrankerApp);

int main(int argc, char** argv)
{
    // Without a display the toolkit cannot start: say so in one line.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "vranker: no display to show the window on (DISPLAY is not set)\n");
        return 1;
    }
    return wxEntry(argc, argv);
}
