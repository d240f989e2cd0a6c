// The main window's menus, tool bars, icons, title, about box and keys.
#include "vrankerFrame.h"

#include "MonochromeGrid.h"

#include <wx/aboutdlg.h>
#include <wx/aui/auibar.h>
#include <wx/filename.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>

#include <cstdio>

namespace {

constexpr int ICON_SIZE = 24;

// The same names serve as file names under png/ and as keys of the icons map. buildToolbars asks
// icon() for them by name, so an icon used there but not listed here shows up blank even when its
// file exists.
const char* const ICON_FILES[] = {
    "stock_open.png",         "filesave_gs.png",          "edit-undo_gs.png",
    "edit-redo_gs.png",       "stock_internet_gs.png",    "player_play.png",
    "player_play_inv.png",    "media-playback-pause.png", "player_stop.png",
    "stock_repeat.png",       "window_nofullscreen_gs.png", "preferences-desktop.png",
    "stock_help-agent.png",   "stock_draw-line.png",      "stock_draw-line_r.png",
    "stock_data-previous.png", "stock_data-next.png",     "stock_shuffle.png",
    "warp.png",               "edit-clear-gs.png",        "stock_hyperlink.png",
};

// GTK's spin buttons carry two arrow buttons beside the entry and warn when
// drawn smaller than that, so they keep their natural size.
wxSpinCtrl* spinControl(wxWindow* parent, int id, int min, int max, int initial, const char* name)
{
    // The parent window owns the control and deletes it. A control meant for a tool bar has to be
    // created with that bar as its parent before AddControl.
    return new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, min, max,
                          initial, name);
}

} // namespace

// Creates the menus and hands them to the frame's menu bar. The member pointers stay in use
// afterwards: the toggle methods set check marks through them, and buildFileMenu refills the file
// menu in place.
void vrankerFrame::buildMenus()
{
    fileMenu = new wxMenu;
    // The menu is still empty here, so there is nothing to remove first.
    buildFileMenu(false);

    editMenu = new wxMenu;
    editMenu->Append(wxID_UNDO, _("&undo\tCtrl+Z"), _("undo"));
    editMenu->Append(wxID_REDO, _("&redo\tCtrl+Y"), _("redo"));

    transportMenu = new wxMenu;
    transportMenu->Append(ID_PLAY_ORIGINAL, _("&play\tF2"), _("play"));
    transportMenu->Append(ID_PLAY_VRANKED, _("&play vranked\tF3"), _("play vranked"));
    // A click flips the mark by itself. mirrorPause then sets it from the looper's real state, so
    // the mark and the tool-bar button agree.
    transportMenu->AppendCheckItem(ID_PAUSE, _("&pause\tF4"), _("pause"));
    transportMenu->Append(ID_STOP, _("&stop\tF5"), _("stop"));
    transportMenu->Append(ID_TOGGLE_PLAY, _("&toggle play\tSPACE"), _("toggle play"));
    transportMenu->AppendCheckItem(ID_LOOP, _("&loop\tF6"), _("loop"));

    viewMenu = new wxMenu;
    viewMenu->AppendCheckItem(ID_CONTROLS, _("&controls\tF9"), _("controls"));
    viewMenu->AppendCheckItem(ID_TRANSPORT_ONLY, _("&transport only\tCtrl+T"), _("transport only"));

    helpMenu = new wxMenu;
    helpMenu->AppendCheckItem(ID_HELP, _("&help\tF1"), _("show/hide help"));
    helpMenu->Append(ID_CHECK_UPDATES, _("&check for updates"), _("check for updates"));
    helpMenu->Append(wxID_ABOUT, _("&about"), _("show info about this application"));

    // The bar takes ownership of the appended menus and the frame takes the bar, so nothing here
    // is deleted by hand.
    auto* bar = new wxMenuBar;
    bar->Append(fileMenu, _("&file"));
    bar->Append(editMenu, _("&edit"));
    bar->Append(transportMenu, _("&transport"));
    bar->Append(viewMenu, _("&view"));
    bar->Append(helpMenu, _("&help"));
    SetMenuBar(bar);
}

// Fills the file menu with its fixed entries, followed by the recent files. With rebuild set it
// empties the menu first, so a changed history can be shown without replacing the menu object that
// the bar holds.
void vrankerFrame::buildFileMenu(bool rebuild)
{
    if (rebuild) {
        // A copy of the list is needed: Destroy takes the item out of the menu's own list, which
        // would break a loop running over that list.
        const wxMenuItemList items = fileMenu->GetMenuItems();
        // Destroy both detaches and deletes the item, whereas Remove would leave it for the caller
        // to delete.
        for (wxMenuItem* item : items)
            fileMenu->Destroy(item);
    }
    fileMenu->Append(ID_OPEN, _("&open...\tCtrl+O"), _("open"));
    fileMenu->Append(ID_SAVE, _("&save as...\tCtrl+S"), _("save as"));
    fileMenu->Append(ID_SAVE_SONG, _("s&ave song...\tCtrl+Shift+S"), _("save song"));
    fileMenu->Append(ID_LOAD_STATE, _("&load machine state...\tCtrl+Alt+O"), _("load machine state"));
    fileMenu->Append(ID_SAVE_STATE, _("sa&ve machine state...\tCtrl+Alt+S"), _("save machine state"));
    fileMenu->Append(ID_SHARE_PRESET, _("s&hare preset\tCtrl+H"), _("share preset"));
    fileMenu->Append(ID_RESTORE_PRESET, _("&restore preset\tCtrl+R"), _("restore preset"));
    fileMenu->Append(wxID_EXIT, _("&quit\tAlt-F4"), _("quit"));
    // The history is never attached to the menu: it is copied in on each build.
    fileHistory.SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    // The labels are made at this moment from the current path style, so the style has to be set
    // before this call. With an empty history nothing is added after the quit entry.
    fileHistory.AddFilesToMenu(fileMenu);
}

// Returns the bitmap loaded under this name, or a fully transparent square when there is none.
// loadIcons has to run before the first call that should find a real icon.
wxBitmap vrankerFrame::icon(const char* file) const
{
    // The lookup uses find because the method is const and an unknown name must not add an entry.
    auto it = icons.find(file);
    if (it != icons.end() && it->second.IsOk())
        return it->second;
    // A missing icon leaves its tool blank; the tool still works.
    wxImage blank(ICON_SIZE, ICON_SIZE);
    // A new wxImage has no alpha channel, and SetAlpha needs one.
    blank.InitAlpha();
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x)
            blank.SetAlpha(x, y, 0);
    return wxBitmap(blank);
}

// Reads the listed files into the icons map. A file that is absent or does not decode gets no
// entry, and icon() then supplies the blank square, so a damaged installation still starts.
void vrankerFrame::loadIcons()
{
    // The parts are simply joined, so programFolder has to end with a separator: "/opt/app/" gives
    // "/opt/app/png/".
    const wxString folder = programFolder + "png/";
    for (const char* file : ICON_FILES) {
        const wxString path = folder + file;
        // Testing first gives one plain line of output for a missing file, where LoadFile on its
        // own could raise a wxWidgets error message.
        if (!wxFileName::FileExists(path)) {
            // The buffer returned by utf8_str() lives until the end of this statement, long enough
            // for printf to read it.
            std::printf("loadIcons: missing %s\n", static_cast<const char*>(path.utf8_str()));
            continue;
        }
        // Loading works only once the PNG handler has been registered with wxImage.
        wxImage image;
        if (image.LoadFile(path, wxBITMAP_TYPE_PNG))
            icons[file] = wxBitmap(image);
    }
    // Output to a file or pipe is buffered, so the messages are pushed out now and not when the
    // program ends.
    std::fflush(stdout);
}

// Builds both bars as children of the frame; addPanes later gives them to the pane manager. The
// bitmaps are fetched while the tools are added, so icons loaded after this call would not appear.
void vrankerFrame::buildToolbars()
{
    const long style = wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT;
    toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    toolbar->AddTool(ID_OPEN, "", icon("stock_open.png"), _("open"));
    toolbar->AddTool(ID_SAVE, "", icon("filesave_gs.png"), _("save"));
    toolbar->AddTool(wxID_UNDO, "", icon("edit-undo_gs.png"), _("undo"));
    toolbar->AddTool(wxID_REDO, "", icon("edit-redo_gs.png"), _("redo"));
    toolbar->AddTool(ID_SHARE_PRESET, "", icon("stock_internet_gs.png"), _("share"));
    toolbar->AddSeparator();
    // The two play tools are check tools because they show what is playing. A click toggles the
    // tool at once, and the handler then sets it again from the result of play().
    toolbar->AddTool(ID_PLAY_ORIGINAL, "", icon("player_play.png"), _("play original"), wxITEM_CHECK);
    toolbar->AddTool(ID_PLAY_VRANKED, "", icon("player_play_inv.png"), _("play vranked"), wxITEM_CHECK);
    toolbar->AddTool(ID_PAUSE, "", icon("media-playback-pause.png"), _("pause"), wxITEM_CHECK);
    // Stop has no state to show, so it is a plain button.
    toolbar->AddTool(ID_STOP, "", icon("player_stop.png"), _("stop"));
    toolbar->AddTool(ID_LOOP, "", icon("stock_repeat.png"), _("loop"), wxITEM_CHECK);
    // Labels take the width of their text: the theme's font does not fit a fixed width.
    toolbar->AddLabel(wxID_ANY, _("volume"));
    // The value from 0 to 10 goes to the looper unscaled in DoVolumeChanged, and is also passed on
    // when a slice preview is made.
    volumeCtrl = spinControl(toolbar, ID_VOLUME, 0, 10, 10, "volume");
    toolbar->AddControl(volumeCtrl, _("volume"));
    toolbar->AddTool(ID_TRANSPORT_ONLY, "", icon("window_nofullscreen_gs.png"), _("transport only"),
                     wxITEM_CHECK);
    // Realize computes the layout, so it has to follow the last added tool.
    toolbar->Realize();

    // Set before the control is made, so that both start at the same count. DoCheckState compares
    // the two and takes a difference as a possible change by the user.
    lastSliceNo = 16;
    mapToolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    mapToolbar->AddTool(ID_CONTROLS, "", icon("preferences-desktop.png"), _("show/hide controls"), wxITEM_CHECK);
    mapToolbar->AddTool(ID_HELP, "", icon("stock_help-agent.png"), _("show/hide help"), wxITEM_CHECK);
    mapToolbar->AddSeparator();
    mapToolbar->AddLabel(wxID_ANY, _("slices"));
    // The lower limit of 1 keeps the user from choosing a grid without columns.
    sliceNoCtrl = spinControl(mapToolbar, ID_SLICE_NO, 1, 32, lastSliceNo, "sliceNo");
    mapToolbar->AddControl(sliceNoCtrl, _("slices"));
    mapToolbar->AddTool(ID_ORIGINAL_ORDER, "", icon("stock_draw-line.png"), _("original slice order"));
    mapToolbar->AddTool(ID_INVERT_ORDER, "", icon("stock_draw-line_r.png"), _("invert slice order"));
    mapToolbar->AddTool(ID_ROTATE_LEFT, "", icon("stock_data-previous.png"), _("rotate left"));
    mapToolbar->AddTool(ID_ROTATE_RIGHT, "", icon("stock_data-next.png"), _("rotate right"));
    mapToolbar->AddTool(ID_SHUFFLE, "", icon("stock_shuffle.png"), _("shuffle slices"));
    mapToolbar->AddTool(ID_WARP, "", icon("warp.png"), _("warp slices"));
    mapToolbar->AddTool(ID_CLEAR_PATTERN, "", icon("edit-clear-gs.png"), _("clear pattern"));
    mapToolbar->AddSeparator();
    // DoLinkEffects disables this tool while the effects are linked, because clearing the pattern
    // then clears the effects as well.
    mapToolbar->AddTool(ID_CLEAR_EFFECTS, "", icon("edit-clear-gs.png"), _("clear effects"));
    // The pattern commands read this tool's toggled state through linked() to decide whether the
    // effects follow the pattern.
    mapToolbar->AddTool(ID_LINK_EFFECTS, "", icon("stock_hyperlink.png"), _("link effects to pattern"),
                        wxITEM_CHECK);
    mapToolbar->Realize();
}

// Sets a check tool to the given state; despite its name, ToggleTool does not flip it. No command
// event is sent, so handlers can call this without triggering themselves.
void vrankerFrame::checkTool(wxAuiToolBar* bar, int id, bool on)
{
    bar->ToggleTool(id, on);
    bar->Realize();
    bar->Refresh();
}

// Builds the title from the file name without its folder. Underscores become spaces in the name
// but not in the extension: "/loops/my_beat.wav" gives "my beat.wav - vranker".
void vrankerFrame::updateTitle(const wxString& path)
{
    wxString name, ext;
    wxFileName::SplitPath(path, nullptr, &name, &ext);
    name.Replace("_", " ");
    wxString title = name;
    // SplitPath returns the extension without its dot, so the dot is put back, and a name without
    // an extension gets none.
    if (!ext.empty())
        title << "." << ext;
    title << _(" - vranker");
    SetTitle(title);
}

// Close sends a close event instead of destroying the window directly, so the menu entry and the
// window's close button take the same way out.
void vrankerFrame::OnQuit(wxCommandEvent&)
{
    Close();
}

void vrankerFrame::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetName(_("vranker"));
    info.SetVersion("1.1.6");
    info.SetDescription(
        _("The vranker developers\n\n"
          "wxWidgets by Julian Smart, Vadim Zeitlin and others: https://www.wxwidgets.org\n"
          "Csound by Barry Vercoe, John ffitch and others: https://csound.com\n"
          "libsndfile by Erik de Castro Lopo: https://libsndfile.github.io/libsndfile\n"
          "FFTW, in place of FFTReal, by Matteo Frigo and Steven G. Johnson: https://www.fftw.org\n"
          "madplay, the MP3 decoder, by Robert Leslie: https://www.underbit.com/products/mad\n"
          "Tool-bar icons and the warp icon: drawn for vranker by its developers\n"
          "Sample loops: synthesised for vranker by its developers"));
    info.SetCopyright("(c) the vranker developers");
    info.AddDeveloper("The vranker developers <dev@vranker.invalid>");
    info.AddDeveloper("vranker maintainers <maintainers@vranker.invalid>");
    info.SetWebSite(_("https://vranker.invalid/"), _("https://vranker.invalid/"));
    // The generic dialog is used because a native about box on some platforms cannot show all of
    // these fields.
    wxGenericAboutBox(info, this);
}

void vrankerFrame::OnKeyDown(wxKeyEvent& event)
{
    // The tab key leaves the slice-count control for the pattern grid.
    wxWindow* focus = FindFocus();
    // The focus may sit on the control itself or on a text entry inside it, depending on the
    // platform, so the parent is tested too. FindFocus returns null when no window of the program
    // has the focus.
    const bool inSliceNo = focus && (focus == sliceNoCtrl || focus->GetParent() == sliceNoCtrl);
    // Returning without Skip consumes the key; otherwise the default tab handling could move the
    // focus on again.
    if (event.GetKeyCode() == WXK_TAB && inSliceNo) {
        mapGrid->SetFocus();
        return;
    }
    event.Skip();
}
