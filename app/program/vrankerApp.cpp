// The program: the application object starts the one main window.
#include "vrankerFrame.h"

#include <wx/app.h>
#include <wx/image.h>

#include <cstdio>

class vrankerApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new vrankerFrame(nullptr, _("vranker"));
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(vrankerApp);
