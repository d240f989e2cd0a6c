/*
 * Builds and runs the settings notebook: effect pages in two trees, then the chain, presets, song
 * and audio pages. The constructor builds the panels, makeControl records each control under its
 * Ctl index, and bindMembers then copies those pointers into the named members that the handlers
 * read. Moving a slider or radio box marks its preview dirty, and OnIdle recomputes the dirty
 * curves. State travels as pairs of key and number through collectState and applyState. Presets go
 * through the host frame and the community client, both of which are tested for null before use.
 */
#include "SettingsBook.h"

#include "ChainBox.h"
#include "CommunityListText.h"
#include "EffectsGrid.h"
#include "ExactScale.h"
#include "FileBuffer.h"
#include "FxPlotWindow.h"
#include "PresetCommunity.h"
#include "PreviewCurves.h"
#include "ProgramFolders.h"
#include "SettingsHost.h"
#include "WarpGrid.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>
#include <wx/treebook.h>

#include <algorithm>
#include <iterator>
#include <string>

using settings::ControlKind;
using settings::ControlSpec;
using settings::Ctl;
using settings::Page;

// All nine scroll events of a range of slider ids.
#define SETTINGS_SCROLL_RANGE(id1, id2, fn)                                                        \
    wx__DECLARE_EVT2(wxEVT_SCROLL_TOP, id1, id2, wxScrollEventHandler(fn))                         \
    wx__DECLARE_EVT2(wxEVT_SCROLL_BOTTOM, id1, id2, wxScrollEventHandler(fn))                      \
    wx__DECLARE_EVT2(wxEVT_SCROLL_LINEUP, id1, id2, wxScrollEventHandler(fn))                      \
    wx__DECLARE_EVT2(wxEVT_SCROLL_LINEDOWN, id1, id2, wxScrollEventHandler(fn))                    \
    wx__DECLARE_EVT2(wxEVT_SCROLL_PAGEUP, id1, id2, wxScrollEventHandler(fn))                      \
    wx__DECLARE_EVT2(wxEVT_SCROLL_PAGEDOWN, id1, id2, wxScrollEventHandler(fn))                    \
    wx__DECLARE_EVT2(wxEVT_SCROLL_THUMBTRACK, id1, id2, wxScrollEventHandler(fn))                  \
    wx__DECLARE_EVT2(wxEVT_SCROLL_THUMBRELEASE, id1, id2, wxScrollEventHandler(fn))                \
    wx__DECLARE_EVT2(wxEVT_SCROLL_CHANGED, id1, id2, wxScrollEventHandler(fn))

// Handlers that pass their event on Skip() it; OnIdle, OnRadioBox,
// OnListColumnClick and OnUpdateChainButton consume theirs.
wxBEGIN_EVENT_TABLE(SettingsBook, wxAuiNotebook)
    EVT_IDLE(SettingsBook::OnIdle)
    EVT_LIST_ITEM_ACTIVATED(SettingsBook::ID_FACTORY_LIST, SettingsBook::OnFactoryItemActivated)
    EVT_LIST_COL_CLICK(SettingsBook::ID_FACTORY_LIST, SettingsBook::OnListColumnClick)
    EVT_LIST_COL_CLICK(SettingsBook::ID_COMMUNITY_LIST, SettingsBook::OnListColumnClick)
    EVT_RADIOBOX(1000, SettingsBook::OnRadioBox)
    EVT_RADIOBOX(1038, SettingsBook::OnRadioBox)
    EVT_RADIOBOX(1044, SettingsBook::OnRadioBox)
    EVT_RADIOBOX(1046, SettingsBook::OnRadioBox)
    EVT_LISTBOX(SettingsBook::ID_WARP_LIST, SettingsBook::OnPatternSelected)
    EVT_CHECKBOX(1056, SettingsBook::OnCheckbox)
    EVT_CHECKBOX(1057, SettingsBook::OnCheckbox)
    EVT_CHECKBOX(1058, SettingsBook::OnCheckbox)
    SETTINGS_SCROLL_RANGE(1002, 1003, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1006, 1017, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1031, 1034, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1039, 1042, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1045, 1045, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1047, 1048, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1050, 1050, SettingsBook::OnSliderScroll)
    SETTINGS_SCROLL_RANGE(1055, 1055, SettingsBook::OnSliderScroll)
    EVT_TREEBOOK_PAGE_CHANGED(SettingsBook::ID_FX_TREEBOOK, SettingsBook::OnTreebookChanged)
    EVT_TREEBOOK_PAGE_CHANGED(SettingsBook::ID_MASTER_TREEBOOK, SettingsBook::OnTreebookChanged)
    EVT_TREEBOOK_NODE_EXPANDED(SettingsBook::ID_FX_TREEBOOK, SettingsBook::OnTreebookChanged)
    EVT_TREEBOOK_NODE_EXPANDED(SettingsBook::ID_MASTER_TREEBOOK, SettingsBook::OnTreebookChanged)
    EVT_COMMAND_RANGE(1018, 1027, wxEVT_BUTTON, SettingsBook::OnButton)
    EVT_COMMAND_RANGE(1059, 1070, wxEVT_BUTTON, SettingsBook::OnButton)
    EVT_COMMAND_RANGE(1074, 1077, wxEVT_BUTTON, SettingsBook::OnButton)
    EVT_UPDATE_UI_RANGE(1061, 1064, SettingsBook::OnUpdateChainButton)
    EVT_UPDATE_UI_RANGE(1066, 1069, SettingsBook::OnUpdateChainButton)
    EVT_SIZE(SettingsBook::OnSize)
wxEND_EVENT_TABLE()

namespace {

// Three records naming the loop shipped in the samples folder.
const char* const DEFAULT_COMMUNITY_LIST =
    "amen chops,vranker,Amen_Break.wav,9,2,%"
    "amen stutter,vranker,Amen_Break.wav,4,1,%"
    "amen halftime,vranker,Amen_Break.wav,0,0,%";
const char* const SAMPLE_PACK_URL = "https://freesound.org/search/?q=drum+loop";
const wxColour NO_VOTES_COLOUR(128, 128, 128);

// The text is read as UTF-8 and is itself the key of the lookup; wxGetTranslation gives it back
// unchanged when no translation is loaded.
wxString tr(const char* text)
{
    return wxGetTranslation(wxString::FromUTF8(text));
}

// Returns the whole file as text, or an empty string when the buffer holds no data, so a caller
// can't tell an unreadable file from an empty one.
wxString readFileText(const wxString& path)
{
    FileBuffer file(std::string(path.fn_str()));
    if (!file.getData())
        return wxString();
    // The locale's conversion is tried first and gives an empty string when the bytes don't fit
    // it. ISO-8859-1 has a character for each byte value, so the second attempt can't fail in that
    // way.
    wxString text(file.getData(), wxConvLibc, file.getSize());
    if (text.empty())
        text = wxString(file.getData(), wxConvISO8859_1, file.getSize());
    return text;
}

// Drops the folder and the extension and turns underscores into spaces: "samples/Amen_Break.wav"
// becomes "Amen Break".
wxString displayName(const wxString& path)
{
    wxString name = wxFileName(path).GetName();
    name.Replace("_", " ");
    return name;
}

// Relies on the order of the Page enumerators: an fx page has to be declared between Multitap and
// Tremolo to get the fx sizes in buildControls.
bool isFxPage(Page page)
{
    return page >= Page::Multitap && page <= Page::Tremolo;
}

// Gives the slot that a page's plot, curve and dirty flag share. A page that falls to the default
// gets no plot in buildControls, so a new preview needs a case here and another in buildPreview.
int pagePreview(Page page)
{
    switch (page) {
    case Page::Tremolo: return settings::PREVIEW_TREMOLO;
    case Page::Lowpass: return settings::PREVIEW_LOWPASS;
    case Page::Highpass: return settings::PREVIEW_HIGHPASS;
    case Page::Bandpass: return settings::PREVIEW_BANDPASS;
    case Page::Bandstop: return settings::PREVIEW_BANDSTOP;
    case Page::Loudness: return settings::PREVIEW_LOUDNESS;
    case Page::MasterFilter: return settings::PREVIEW_MASTER_FILTER;
    case Page::MasterSweep: return settings::PREVIEW_SWEEP;
    case Page::MasterLfo: return settings::PREVIEW_LFO;
    default: return settings::NO_PREVIEW;
    }
}

// A narrow notebook can make the computed widths negative. The width is raised to 0, but a height
// of -1 is kept, since that is wxDefaultCoord and leaves the height to the control: (-21, -1)
// becomes (0, -1).
wxSize nonNegative(const wxSize& s)
{
    return wxSize(s.x < 0 ? 0 : s.x, s.y < -1 ? -1 : s.y);
}

// GTK's tree (the generic one) indents by 15 and spaces its labels 18 from
// their buttons, so with the theme's font the tree takes 140 of the pane's
// 333 pixels and the pages, sized for a page of W - 109 or W - 124, are cut
// at the right. A tighter tree, and no gap between tree and page, leave the
// pages 211 pixels (205 beside a scroll bar), which the widest box (204) fits.
wxTreebook* compactTreebook(wxTreebook* book)
{
    wxTreeCtrl* tree = book->GetTreeCtrl();
    tree->SetIndent(10);
    tree->SetSpacing(10);
    book->SetInternalBorder(0);
    return book;
}

} // namespace

int SettingsBook::scaledWidth(double factor, int n)
{
    return truncatedProduct(factor, static_cast<double>(n));
}

SettingsBook::SettingsBook(wxWindow* parent, SettingsHost* host, wxWindowID id,
                           EffectsGrid* grid, int width,
                           const std::vector<wxString>& finishingNames,
                           PresetCommunity* communityClient)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize,
                    wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS),
      frame(host), community(communityClient), effectsGrid(grid), bookWidth(width),
      finishingDefaults(finishingNames)
{
    // The top-level parent is looked up when a message is shown, not when this callable is set.
    showMessage = [this](const wxString& caption, const wxString& text) {
        wxMessageBox(text, caption, wxOK, wxGetTopLevelParent(this));
    };

    // One font serves for normal tabs, the selected tab and measuring, so a tab is measured in the
    // font it is drawn with and its text keeps its width when selected.
    const wxFont& stock = *wxNORMAL_FONT;
    wxFont tabFont(stock.GetPointSize(), stock.GetFamily(), stock.GetStyle(), stock.GetWeight());
    SetNormalFont(tabFont);
    SetSelectedFont(tabFont);
    SetMeasuringFont(tabFont);
    // Owned by the notebook and deleted in the destructor. It has to exist before
    // buildPresetsPage, which dereferences it for the community list.
    communityListFont = new wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                   wxFONTWEIGHT_NORMAL, false, "Arial Unicode MS");

    // For a width of 333 these are 209 and 224. The master box is then 0.915 * 224 = 204.96, cut
    // to 204 pixels, and the fx box 0.957 * 209, cut to 200.
    const int fxBase = width - 124;
    const int masterBase = width - 109;
    // These sizes must be set before the first page is built, because the page builders read them.
    // The x of the two plot sizes is also the width handed to the preview curves, so it sets their
    // number of points.
    fxPlotSize = wxSize(scaledWidth(0.9, fxBase), 100);
    fxSliderSize = wxSize(scaledWidth(0.9, fxBase), wxDefaultCoord);
    fxBoxSize = wxSize(scaledWidth(0.957, fxBase), wxDefaultCoord);
    masterPlotSize = wxSize(scaledWidth(0.875, masterBase), 100);
    masterSliderSize = wxSize(scaledWidth(0.85, masterBase), wxDefaultCoord);
    masterBoxSize = wxSize(scaledWidth(0.915, masterBase), wxDefaultCoord);

    // Pages are created as children of their tree book, so each book has to exist before its pages
    // are built.
    masterTreebook = compactTreebook(new wxTreebook(this, ID_MASTER_TREEBOOK, wxDefaultPosition,
                                                    wxDefaultSize, wxBK_LEFT, wxEmptyString));
    wxPanel* warpPage = buildWarpPage();
    // Pages are built in one order and added to the trees in another, and this map joins the two.
    // Looking up a page that was not built would insert a null pointer and hand it to the tree, so
    // each page added below has to be in one of these loops.
    std::map<Page, wxPanel*> pages;
    for (Page p : {Page::Declick, Page::Enhance, Page::Gate, Page::Eq, Page::Pitch,
                   Page::MatchBpm, Page::Normalize, Page::Compress, Page::Loudness})
        pages[p] = buildEffectPage(masterTreebook, p);
    for (Page p : {Page::MasterDistort, Page::MasterFilter, Page::MasterQ, Page::MasterLfo,
                   Page::MasterSweep, Page::MasterFlanger, Page::MasterPhaser, Page::MasterReverb,
                   Page::MasterAux})
        pages[p] = buildEffectPage(masterTreebook, p);

    fxTreebook = compactTreebook(new wxTreebook(this, ID_FX_TREEBOOK, wxDefaultPosition,
                                                wxDefaultSize, wxBK_LEFT, wxEmptyString));
    wxPanel* showPage = buildShowPage();
    for (Page p : {Page::Multitap, Page::Lowpass, Page::Highpass, Page::Bandpass, Page::Bandstop,
                   Page::Bitcrusher, Page::Downsample, Page::FadeIn, Page::FadeOut,
                   Page::Retrigger, Page::Tremolo})
        pages[p] = buildEffectPage(fxTreebook, p);

    wxTreebook* fx = fxTreebook;
    // AddSubPage puts a page under the top-level page added last, so the order of these calls is
    // the shape of the tree. The group headings are empty panels, as are the tapestop and reverse
    // pages.
    fx->AddPage(newPage(fx), tr("all"));
    fx->AddSubPage(showPage, tr("show"));
    fx->AddPage(newPage(fx), tr("special"));
    fx->AddSubPage(pages[Page::Bitcrusher], tr("bitcrusher"));
    fx->AddSubPage(pages[Page::Downsample], tr("downsample"));
    fx->AddSubPage(pages[Page::Retrigger], tr("retrigger"));
    fx->AddPage(newPage(fx), tr("filters"));
    fx->AddSubPage(pages[Page::Lowpass], tr("lowpass"));
    fx->AddSubPage(pages[Page::Highpass], tr("highpass"));
    fx->AddSubPage(pages[Page::Bandpass], tr("bandpass"));
    fx->AddSubPage(pages[Page::Bandstop], tr("bandstop"));
    fx->AddPage(newPage(fx), tr("delay"));
    fx->AddSubPage(pages[Page::Multitap], tr("multitap"));
    fx->AddPage(newPage(fx), tr("amplitude"));
    fx->AddSubPage(pages[Page::Tremolo], tr("tremolo"));
    fx->AddSubPage(pages[Page::FadeIn], tr("fade in"));
    fx->AddSubPage(pages[Page::FadeOut], tr("fade out"));
    fx->AddPage(newPage(fx), tr("time/pitch"));
    fx->AddSubPage(newPage(fx), tr("tapestop"));
    fx->AddSubPage(newPage(fx), tr("reverse"));
    for (size_t i = 0; i < fx->GetPageCount(); ++i)
        fx->ExpandNode(i, true);
    fx->Layout();

    wxTreebook* m = masterTreebook;
    m->AddPage(pages[Page::MasterDistort], tr("master distort"));
    m->AddPage(newPage(m), tr("master filter"));
    m->AddSubPage(pages[Page::MasterFilter], tr("filter"));
    m->AddSubPage(pages[Page::MasterQ], tr("q"));
    m->AddSubPage(pages[Page::MasterLfo], tr("lfo"));
    m->AddSubPage(pages[Page::MasterSweep], tr("sweep"));
    m->AddPage(pages[Page::MasterFlanger], tr("master flanger"));
    m->AddPage(pages[Page::MasterPhaser], tr("master phaser"));
    m->AddPage(pages[Page::MasterReverb], tr("master reverb"));
    m->AddPage(pages[Page::MasterAux], tr("master aux"));
    m->AddPage(newPage(m), tr("finishing"));
    for (Page p : {Page::Compress, Page::Declick, Page::Enhance, Page::Eq, Page::Gate,
                   Page::Loudness, Page::MatchBpm, Page::Normalize, Page::Pitch}) {
        static const std::map<Page, const char*> names = {
            {Page::Compress, "compress"}, {Page::Declick, "declick"}, {Page::Enhance, "enhance"},
            {Page::Eq, "eq"}, {Page::Gate, "gate"}, {Page::Loudness, "loudness"},
            {Page::MatchBpm, "match bpm"}, {Page::Normalize, "normalize"}, {Page::Pitch, "pitch"}};
        // at throws std::out_of_range for a page that is in the loop but missing from names, so
        // the two have to be extended together.
        m->AddSubPage(pages[p], tr(names.at(p)));
    }
    m->AddPage(newPage(m), tr("warp"));
    m->AddSubPage(warpPage, tr("patterns"));
    for (size_t i = 0; i < m->GetPageCount(); ++i)
        m->ExpandNode(i, true);
    m->Layout();

    wxPanel* chainPage = buildChainPage();
    wxPanel* presetsPage = buildPresetsPage();
    wxPanel* audioPage = buildAudioPage();
    wxPanel* songPage = buildSongPage();
    // Has to follow all the page builders: it copies the pointers that controls holds at this
    // moment, and a control made later would not reach its named member.
    bindMembers();

    // currentTreePage and selectTreePage take tab 0 for the master tree and tab 1 for the fx tree,
    // so these two have to stay first and in this order.
    AddPage(masterTreebook, tr("master"), false);
    AddPage(fxTreebook, tr("fx"), false);
    AddPage(chainPage, tr("chain"), false);
    AddPage(presetsPage, tr("presets"), false);
    AddPage(songPage, tr("song"), false);
    AddPage(audioPage, tr("audio"), false);

    // Carries the toggles' starting state over to the grid, so that the rows shown agree with the
    // buttons from the start.
    applyShownRows();
    resetCheckboxes();
    Layout();
    // Lets OnIdle start building previews; the builders read the named control members, which are
    // bound only by now.
    constructed = true;
}

// Only the font is deleted here. The pages and controls are child windows, which wxWidgets
// destroys together with their parent.
SettingsBook::~SettingsBook()
{
    delete communityListFont;
    communityListFont = nullptr;
}

// ---------------------------------------------------------------- pages

wxPanel* SettingsBook::newPage(wxWindow* parent)
{
    // pages that outgrow the pane scroll
    auto* page = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL, "panel");
    // A scrolled window with a scroll rate of 0 does not scroll. The builders call FitInside after
    // setting their sizer, which gives the scroll range its extent.
    page->SetScrollRate(10, 10);
    return page;
}

// Creates the control that a table row describes. sliderSize also gives the size of buttons,
// radioSize counts for radio boxes only, and check boxes take their default size. Both sizes pass
// through nonNegative here, so callers may hand in negative widths.
wxWindow* SettingsBook::makeControl(wxPanel* parentPanel, const ControlSpec& spec,
                                    const wxSize& sliderSize, const wxSize& radioSize)
{
    wxWindow* parent = parentPanel;
    wxWindow* w = nullptr;
    switch (spec.kind) {
    case ControlKind::Slider: {
        auto* s = new wxSlider(parent, spec.id, spec.initial, spec.minValue, spec.maxValue,
                               wxDefaultPosition, nonNegative(sliderSize),
                               wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS, wxDefaultValidator,
                               "slider");
        s->SetTickFreq(spec.tick);
        s->SetLineSize(spec.line);
        s->SetPageSize(spec.pageStep);
        w = s;
        break;
    }
    case ControlKind::CheckBox:
        w = new wxCheckBox(parent, spec.id, tr(spec.label), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "check");
        break;
    case ControlKind::RadioBox: {
        wxArrayString items;
        for (const char* item : spec.items)
            items.Add(tr(item));
        auto* r = new wxRadioBox(parent, spec.id, tr(spec.label), wxDefaultPosition,
                                 nonNegative(radioSize), items, 1, wxRA_SPECIFY_COLS,
                                 wxDefaultValidator, "radioBox");
        // SetSelection asserts on an index outside the box, so an initial value that names no item
        // is skipped.
        if (spec.initial >= 0 && spec.initial < static_cast<int>(r->GetCount()))
            r->SetSelection(spec.initial);
        w = r;
        break;
    }
    case ControlKind::Button:
        // Button labels are shown as the table has them, without the translation that the other
        // labels get.
        w = new wxButton(parent, spec.id, wxString::FromUTF8(spec.label), wxDefaultPosition,
                         nonNegative(sliderSize), 0, wxDefaultValidator, "button");
        break;
    }
    // This entry is what bindMembers later reads. A second control made for the same Ctl would
    // replace the first one here.
    controls[static_cast<int>(spec.control)] = w;
    return w;
}

// A null child gives an empty titled box for the caller to fill. The caller also has to add the
// returned sizer to another sizer or set it on the panel, which then owns it.
wxSizer* SettingsBook::boxed(wxPanel* panel, const wxString& label, wxWindow* child,
                             const wxSize& minSize)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, label);
    box->SetMinSize(nonNegative(minSize));
    if (child)
        box->Add(child, 0);
    return box;
}

// Lays out one effect page from its table rows: sliders each in a titled
// box (preset buttons join the box of the slider before them), radio boxes
// on their own, the preview box, then the page's enable check box.
void SettingsBook::buildControls(wxPanel* panel, Page page)
{
    const bool fx = isFxPage(page);
    const bool filterChild = page == Page::MasterFilter || page == Page::MasterQ ||
                             page == Page::MasterLfo || page == Page::MasterSweep;
    const wxSize sliderSize = fx ? fxSliderSize : masterSliderSize;
    // The distort page sits in the master tree but takes the narrower fx box: 200 pixels instead
    // of 204 in a pane of 333.
    const wxSize boxSize = fx || page == Page::MasterDistort ? fxBoxSize : masterBoxSize;
    const wxSize radioSize = fx ? fxBoxSize : (filterChild ? masterSliderSize : masterBoxSize);
    const bool radioMin = !fx || page == Page::Tremolo || page == Page::FadeIn ||
                          page == Page::FadeOut;
    const bool smallSpacer = page == Page::MasterDistort || page == Page::MasterFlanger ||
                             page == Page::MasterPhaser;
    const bool checkInBox = page == Page::Declick || page == Page::Enhance || page == Page::Gate;
    const int preview = pagePreview(page);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const std::vector<const ControlSpec*> rows = settings::pageControls(page);
    wxSizer* lastBox = nullptr;
    bool previewAdded = false;
    // The first check box calls this, so the plot lands above it; the call after the loop serves
    // pages without a check box. The flag keeps the later calls from adding a second plot.
    auto addPreviewOnce = [&] {
        if (preview != settings::NO_PREVIEW && !previewAdded) {
            auto* plot = new FxPlotWindow(panel, wxID_ANY, wxPoint(0, 0),
                                          nonNegative(fx ? fxPlotSize : masterPlotSize));
            previewPlot[preview] = plot;
            sizer->Add(boxed(panel, tr("preview"), plot, boxSize), 0);
            previewAdded = true;
        }
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlSpec& spec = *rows[i];
        switch (spec.kind) {
        case ControlKind::Slider: {
            const bool small = filterChild && (spec.control == Ctl::masterFilterResonanceSlider ||
                                               spec.control == Ctl::masterFilterLfoPeriodsPerSliceSlider);
            wxWindow* s = makeControl(panel, spec, small ? fxSliderSize : sliderSize, radioSize);
            if (filterChild)
                s->SetMinSize(nonNegative(masterSliderSize));
            // Looks one row ahead, because the gap between the slider and its buttons depends on
            // whether buttons come next. On the multitap page the 5 pixels go above the slider, on
            // other pages below it.
            const bool buttonsFollow =
                i + 1 < rows.size() && rows[i + 1]->kind == ControlKind::Button;
            lastBox = boxed(panel, tr(spec.label), nullptr, boxSize);
            if (buttonsFollow && page == Page::Multitap)
                lastBox->AddSpacer(5);
            lastBox->Add(s, 0);
            if (buttonsFollow && page != Page::Multitap)
                lastBox->AddSpacer(5);
            sizer->Add(lastBox, 0);
            if (page == Page::Eq)
                sizer->Add(10, 10);
            break;
        }
        case ControlKind::Button: {
            wxWindow* b = makeControl(panel, spec, sliderSize, radioSize);
            if (lastBox)
                lastBox->Add(b, 0);
            else
                sizer->Add(b, 0);
            break;
        }
        case ControlKind::RadioBox: {
            wxWindow* r = makeControl(panel, spec, sliderSize, radioSize);
            if (radioMin)
                r->SetMinSize(nonNegative(fx ? fxBoxSize : masterBoxSize));
            sizer->Add(r, 0);
            // Cleared so that a button after a radio box goes straight onto the page and not into
            // the box of an earlier slider.
            lastBox = nullptr;
            break;
        }
        case ControlKind::CheckBox: {
            // Has to come before the check box is added to the sizer, or the plot would end up
            // below it.
            addPreviewOnce();
            wxWindow* c = makeControl(panel, spec, sliderSize, radioSize);
            if (checkInBox) {
                wxSizer* box = boxed(panel, wxEmptyString, nullptr, masterBoxSize);
                box->AddSpacer(5);
                box->Add(c, 0);
                sizer->Add(box, 0);
            } else {
                // Each slider on the Eq page has already put a gap of 10 pixels below itself, so
                // none is added there.
                if (page != Page::Eq)
                    sizer->Add(smallSpacer ? 5 : 10, smallSpacer ? 5 : 10);
                sizer->Add(c, 0);
            }
            break;
        }
        }
    }
    addPreviewOnce();
    // keyboard traversal follows the order the controls were made in
    if (page == Page::MasterDistort)
        setTabOrder({Ctl::masterDistortCutoff, Ctl::masterDistortPregain, Ctl::masterDistortPostgain,
                     Ctl::distortToneShaping1, Ctl::distortToneShaping2, Ctl::distortFeedback,
                     Ctl::masterDistortCheckbox});
    else if (page == Page::MasterFlanger)
        setTabOrder({Ctl::delayVariableDistance32Button, Ctl::delayVariableDistance64Button,
                     Ctl::delayVariableDistance128Button, Ctl::delayVariableDistance256Button,
                     Ctl::delayVariableDistance, Ctl::delayVariableFeedback, Ctl::delayVariableGain,
                     Ctl::delayVariableLfoTypesBox, Ctl::delayVariableLfoDepth,
                     Ctl::delayVariableLfoPeriodsPerSlice, Ctl::delayVariableCheckbox});
    panel->SetSizer(sizer);
    // FitInside works out the scrollable area from the sizer, so it comes after SetSizer. The cast
    // holds because the panel was made by newPage.
    static_cast<wxScrolledWindow*>(panel)->FitInside();
}

// Moves order.front() ahead of whichever listed control comes first among the parent's children,
// then chains the others behind it, so the group keeps its place among its siblings. With children
// A, C, B and the order B, A, C, B moves before A and the rest follow. The list must not be empty,
// and its controls must exist and share one parent.
void SettingsBook::setTabOrder(const std::vector<Ctl>& order)
{
    wxWindow* parent = control(order.front())->GetParent();
    wxWindow* first = nullptr;
    for (wxWindow* child : parent->GetChildren())
        if (std::any_of(order.begin(), order.end(), [&](Ctl c) { return control(c) == child; })) {
            first = child;
            break;
        }
    if (first && first != control(order.front()))
        control(order.front())->MoveBeforeInTabOrder(first);
    for (size_t i = 1; i < order.size(); ++i)
        control(order[i])->MoveAfterInTabOrder(control(order[i - 1]));
}

wxPanel* SettingsBook::buildEffectPage(wxTreebook* tree, Page page)
{
    wxPanel* panel = newPage(tree);
    buildControls(panel, page);
    return panel;
}

wxPanel* SettingsBook::buildWarpPage()
{
    wxPanel* panel = newPage(masterTreebook);
    warpGrid = new WarpGrid(panel, wxID_ANY, 16, 16, 8, 10, true);
    wxArrayString names;
    // The list index is the operation number: OnPatternSelected hands the selection straight to
    // applyOperation, so the list has to stay in this order and unsorted.
    for (int i = 0; i < warpGrid->operationCount; ++i)
        names.Add(warpGrid->getOperationName(static_cast<unsigned>(i)));
    warpPatternList = new wxListBox(panel, ID_WARP_LIST, wxDefaultPosition,
                                    wxSize(std::max(0, masterBoxSize.x), 250), names, 0,
                                    wxDefaultValidator, "listBox");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // GTK draws the box's frame at its edges and lets children cover it; the
    // grid, having no margin of its own, keeps 5 pixels off its left and bottom.
    wxSizer* box = boxed(panel, wxEmptyString, nullptr, masterBoxSize);
    box->Add(warpGrid, 0, wxLEFT | wxBOTTOM, 5);
    sizer->Add(box, 0);
    sizer->Add(warpPatternList, 0);
    panel->SetSizer(sizer);
    static_cast<wxScrolledWindow*>(panel)->FitInside();
    return panel;
}

// Without a grid there are no rows, so the loops over rows and toggles do nothing and need no null
// test of their own.
int SettingsBook::effectRowCount() const
{
    return effectsGrid ? effectsGrid->GetNumberRows() : 0;
}

// Makes one toggle for each grid row, its id being ID_FIRST_ROW_TOGGLE plus the row number.
// rowToggle and OnShowToggle depend on that sum to get from row to button and back.
wxPanel* SettingsBook::buildShowPage()
{
    wxPanel* panel = newPage(fxTreebook);
    wxSizer* box = boxed(panel, wxEmptyString, nullptr, fxBoxSize);
    const int rows = effectRowCount();
    for (int r = 0; r < rows; ++r) {
        const wxString label = effectsGrid->GetRowLabelValue(r);
        auto* toggle = new wxToggleButton(panel, ID_FIRST_ROW_TOGGLE + r, label, wxDefaultPosition,
                                          wxDefaultSize, 0, wxDefaultValidator, "check");
        // The four rows named here start out hidden. The comparison is with the grid's own row
        // labels, so a label changed in the grid has to be changed here too.
        toggle->SetValue(!(label == "fade in" || label == "fade out" || label == "bandpass" ||
                           label == "bandstop"));
        toggle->SetMinSize(nonNegative(fxBoxSize));
        box->Add(toggle, 0);
    }
    // Bound at run time because the number of rows comes from the grid: 3 rows cover the first id
    // to the first id + 2. With no rows, std::max keeps the end of the range from falling below
    // its start.
    Bind(wxEVT_TOGGLEBUTTON, &SettingsBook::OnShowToggle, this, ID_FIRST_ROW_TOGGLE,
         ID_FIRST_ROW_TOGGLE + std::max(rows - 1, 0));
    showAllButton = new wxButton(panel, ID_SHOW_ALL, "show all", wxDefaultPosition,
                                 nonNegative(fxSliderSize), 0, wxDefaultValidator, "button");
    hideAllButton = new wxButton(panel, ID_HIDE_ALL, "hide all", wxDefaultPosition,
                                 nonNegative(fxSliderSize), 0, wxDefaultValidator, "button");
    box->Add(10, 10);
    box->Add(showAllButton, 0);
    box->Add(hideAllButton, 0);
    panel->SetSizer(box);
    static_cast<wxScrolledWindow*>(panel)->FitInside();
    return panel;
}

wxPanel* SettingsBook::buildChainPage()
{
    const int J = scaledWidth(0.98, bookWidth);
    const int K = scaledWidth(0.42, bookWidth);
    const int M = scaledWidth(0.44, J);
    const int O = scaledWidth(0.98, J);
    wxPanel* panel = newPage(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // box points to the member that will hold the new ChainBox, so one loop can fill both members.
    // firstId is the lowest of five consecutive ids for the chain's buttons.
    struct Chain {
        const char* title;
        ChainBox** box;
        std::vector<wxString> defaults;
        int height;
        int firstId;
    };
    // Without a grid the effects chain simply has an empty list of defaults.
    const std::vector<wxString> effectNames =
        effectsGrid ? effectsGrid->getEffectNames() : std::vector<wxString>();
    const Chain chains[] = {{"effects chain", &effectsChainBox, effectNames, 352, ID_EFFECTS_UP},
                            {"finishing chain", &finishingChainBox, finishingDefaults, 192,
                             ID_FINISHING_UP}};
    // buttons in the order up, down, clone, delete, default
    const int offsets[] = {0, 1, 3, 2, 4};
    // Labels stand in screen order, while offsets leads to the id order that OnButton's switch
    // expects: clone is third on screen but gets firstId + 3, and delete gets firstId + 2.
    const char* labels[] = {"up", "down", "clone", "delete", "default"};
    int buttonIndex = 0;
    for (const Chain& chain : chains) {
        sizer->Add(10, 10);
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, panel, tr(chain.title));
        box->SetMinSize(wxSize(std::max(0, O), -1));
        *chain.box = new ChainBox(panel, wxID_ANY, chain.defaults);
        (*chain.box)->SetMinSize(wxSize(std::max(0, M), chain.height));
        auto* listColumn = new wxBoxSizer(wxVERTICAL);
        listColumn->Add(10, 10);
        listColumn->Add(*chain.box, 0);
        auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
        buttonColumn->Add(10, 10);
        for (int b = 0; b < 5; ++b) {
            auto* button = new wxButton(panel, chain.firstId + offsets[b], labels[b],
                                        wxDefaultPosition, wxSize(std::max(0, K), -1), 0,
                                        wxDefaultValidator, "button");
            // Entries 0 to 4 belong to the effects chain and 5 to 9 to the finishing chain, each
            // in screen order.
            chainButtons[buttonIndex++] = button;
            buttonColumn->Add(button, 0);
        }
        box->Add(5, 5);
        box->Add(listColumn, 0);
        box->Add(10, 10);
        box->Add(buttonColumn, 0);
        sizer->Add(box, 0);
    }
    panel->SetSizer(sizer);
    static_cast<wxScrolledWindow*>(panel)->FitInside();
    return panel;
}

wxPanel* SettingsBook::buildPresetsPage()
{
    const int J = scaledWidth(0.98, bookWidth);
    const int U = scaledWidth(0.97, J);
    wxPanel* panel = newPage(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* factory = new wxStaticBoxSizer(wxVERTICAL, panel, tr("factory"));
    factory->SetMinSize(wxSize(std::max(0, J), -1));
    factoryListView = new wxListView(panel, ID_FACTORY_LIST, wxDefaultPosition,
                                     wxSize(std::max(0, U), 190), wxLC_REPORT, wxDefaultValidator,
                                     "listCtrl");
    factoryListView->AppendColumn("preset", wxLIST_FORMAT_LEFT, 120);
    factoryListView->AppendColumn("sample", wxLIST_FORMAT_LEFT, U - 125);
    factory->Add(factoryListView, 0);
    factory->Add(new wxButton(panel, ID_LOAD, "load", wxDefaultPosition, wxSize(std::max(0, U), -1),
                              0, wxDefaultValidator, "button"),
                 0);
    // The list has to be filled before the first column is sized, since wxLIST_AUTOSIZE measures
    // the items that are present.
    fillFactoryList(getPresetsDir());
    // GTK's font is wider than the one the 120-pixel "preset" column was
    // meant for: it grows to its longest name, and the "sample" column gives
    // up as much (keeping 120 pixels), so together they keep their width.
    factoryListView->SetColumnWidth(0, wxLIST_AUTOSIZE);
    // With U = 310, a longest name of 150 pixels gives columns of 150 and 155, and one of 250 is
    // held to 185, leaving 120. The inner std::max keeps the upper bound from dropping below 120,
    // as std::clamp requires.
    const int presetColumn = std::clamp(factoryListView->GetColumnWidth(0), 120, std::max(120, U - 125));
    factoryListView->SetColumnWidth(0, presetColumn);
    factoryListView->SetColumnWidth(1, U - 5 - presetColumn);

    auto* communityBox = new wxStaticBoxSizer(wxVERTICAL, panel, tr("community"));
    communityBox->SetMinSize(wxSize(std::max(0, J), -1));
    communityListView = new wxListView(panel, ID_COMMUNITY_LIST, wxDefaultPosition,
                                       wxSize(std::max(0, U), 190), wxLC_REPORT,
                                       wxDefaultValidator, "listCtrl");
    communityListView->SetFont(*communityListFont);
    communityListView->AppendColumn("preset", wxLIST_FORMAT_LEFT, 70);
    communityListView->AppendColumn("user", wxLIST_FORMAT_LEFT, 50);
    communityListView->AppendColumn("sample", wxLIST_FORMAT_LEFT, 50);
    communityListView->AppendColumn("rating", wxLIST_FORMAT_LEFT, J - 175);
    communityBox->Add(communityListView, 0);
    for (auto [bid, label] : {std::pair<int, const char*>{ID_REFRESH, "refresh"},
                              {ID_DOWNLOAD, "download"},
                              {ID_RATE, "rate"}})
        communityBox->Add(new wxButton(panel, bid, label, wxDefaultPosition,
                                       wxSize(std::max(0, U), -1), 0, wxDefaultValidator, "button"),
                          0);

    auto* packs = new wxStaticBoxSizer(wxVERTICAL, panel, tr("sample packs"));
    packs->SetMinSize(wxSize(std::max(0, J), -1));
    packs->Add(new wxHyperlinkCtrl(panel, wxID_ANY, "browse sample packs online", SAMPLE_PACK_URL,
                                   wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE,
                                   "hyperlink"),
               0);

    sizer->Add(factory, 0);
    sizer->Add(5, 5);
    sizer->Add(communityBox, 0);
    sizer->Add(5, 5);
    sizer->Add(packs, 0);
    panel->SetSizer(sizer);
    static_cast<wxScrolledWindow*>(panel)->FitInside();
    return panel;
}

wxPanel* SettingsBook::buildSongPage()
{
    const int J = scaledWidth(0.98, bookWidth);
    const int C = scaledWidth(0.95, J);
    wxPanel* panel = newPage(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const ControlSpec& length = settings::controlSpec(Ctl::songLength);
    sizer->Add(boxed(panel, tr(length.label), makeControl(panel, length, wxSize(C, -1), wxSize()),
                     wxSize(J, -1)),
               0);
    sizer->Add(10, 10);
    // makeControl ignores both sizes for a check box, so empty ones are passed.
    sizer->Add(makeControl(panel, settings::controlSpec(Ctl::songShuffleVersesCheckbox), wxSize(),
                           wxSize()),
               0);
    sizer->Add(10, 10);
    panel->SetSizer(sizer);
    static_cast<wxScrolledWindow*>(panel)->FitInside();
    return panel;
}

// Holds the playback compensation slider and its check box. The slider's value goes to the host
// only while the box is ticked, which OnCheckbox and OnSliderScroll see to.
wxPanel* SettingsBook::buildAudioPage()
{
    const int J = scaledWidth(0.98, bookWidth);
    const int C = scaledWidth(0.95, J);
    wxPanel* panel = newPage(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const ControlSpec& gap = settings::controlSpec(Ctl::playbackCompensation);
    sizer->Add(boxed(panel, tr(gap.label), makeControl(panel, gap, wxSize(C, -1), wxSize()),
                     wxSize(J, -1)),
               0);
    sizer->Add(10, 10);
    sizer->Add(makeControl(panel, settings::controlSpec(Ctl::playbackCompensationCheckbox),
                           wxSize(), wxSize()),
               0);
    sizer->Add(10, 10);
    panel->SetSizer(sizer);
    static_cast<wxScrolledWindow*>(panel)->FitInside();
    return panel;
}

// Expands each settings list into one assignment per control, for example tremoloType =
// static_cast<wxRadioBox*>(controls[...Ctl::tremoloType]). A member and its enumerator must
// therefore share one name. The cast is not checked at run time, so a control has to be in the
// list that matches the kind makeControl gave it.
void SettingsBook::bindMembers()
{
#define VRANKER_BIND(type, name) name = static_cast<type*>(controls[static_cast<int>(Ctl::name)]);
#define VRANKER_BIND_SLIDER(name) VRANKER_BIND(wxSlider, name)
#define VRANKER_BIND_RADIO(name) VRANKER_BIND(wxRadioBox, name)
#define VRANKER_BIND_CHECK(name) VRANKER_BIND(wxCheckBox, name)
#define VRANKER_BIND_BUTTON(name) VRANKER_BIND(wxButton, name)
    VRANKER_SETTINGS_SLIDERS(VRANKER_BIND_SLIDER)
    VRANKER_SETTINGS_RADIOBOXES(VRANKER_BIND_RADIO)
    VRANKER_SETTINGS_CHECKBOXES(VRANKER_BIND_CHECK)
    VRANKER_SETTINGS_BUTTONS(VRANKER_BIND_BUTTON)
#undef VRANKER_BIND
#undef VRANKER_BIND_SLIDER
#undef VRANKER_BIND_RADIO
#undef VRANKER_BIND_CHECK
#undef VRANKER_BIND_BUTTON
}

// ---------------------------------------------------------------- operations

void SettingsBook::refreshPreviews()
{
    // Only asks for a repaint; the curves are not recomputed. Slots whose plot was not made are
    // passed over.
    for (FxPlotWindow* plot : previewPlot)
        if (plot)
            plot->Refresh();
}

// Marks all curves for rebuilding at the next idle moment. The resize and tree page handlers use
// it, where no single control says which preview is concerned.
void SettingsBook::invalidatePreviews()
{
    refreshPreviews();
    previewDirty.fill(true);
}

// Only sets a flag and asks for a repaint. Dragging a slider sends many scroll events in a row,
// and OnIdle can then compute the curve once for several of them. An index outside the preview
// slots is ignored, so callers pass a table row's preview without checking it.
void SettingsBook::markPreview(int preview)
{
    if (preview < 0 || preview >= settings::PREVIEW_COUNT)
        return;
    previewDirty[preview] = true;
    if (previewPlot[preview])
        previewPlot[preview]->Refresh(true);
}

// Touches only the sliders whose table row has resets set, and goes through setControlValue, so a
// reset value is also held to the slider's range.
void SettingsBook::resetSliders()
{
    for (const ControlSpec& spec : settings::controlTable())
        if (spec.kind == ControlKind::Slider && spec.resets)
            setControlValue(spec.control, spec.resetValue);
}

// Check boxes are cleared whatever the row's resetValue says; only its resets flag counts.
void SettingsBook::resetCheckboxes()
{
    for (const ControlSpec& spec : settings::controlTable())
        if (spec.kind == ControlKind::CheckBox && spec.resets)
            setControlValue(spec.control, 0);
}

// Radio boxes are not part of a reset and keep their selection.
void SettingsBook::resetControls()
{
    resetSliders();
    resetCheckboxes();
}

// An index outside the notebook is ignored, so a number from saved settings can be passed as it
// is.
void SettingsBook::selectPage(int index)
{
    if (index >= 0 && index < static_cast<int>(GetPageCount()))
        SetSelection(static_cast<size_t>(index));
}

// Gives the page within the tree on the visible tab, or -1 when the tab has no tree. wxTreebook
// counts headings and subpages together, so the number shifts when pages are added ahead of it.
int SettingsBook::currentTreePage() const
{
    const int page = GetSelection();
    wxTreebook* tree = page == 0 ? masterTreebook : (page == 1 ? fxTreebook : nullptr);
    return tree ? tree->GetSelection() : -1;
}

// Acts on the tree of the tab that is selected now. To restore a saved position, call selectPage
// first and this second, otherwise the index goes to the wrong tree or is ignored.
void SettingsBook::selectTreePage(int index)
{
    const int page = GetSelection();
    wxTreebook* tree = page == 0 ? masterTreebook : (page == 1 ? fxTreebook : nullptr);
    if (tree && index >= 0 && index < static_cast<int>(tree->GetPageCount()))
        tree->SetSelection(static_cast<size_t>(index));
}

// Null when the row has no toggle, which the callers test for.
wxToggleButton* SettingsBook::rowToggle(int row) const
{
    // toggles are looked up by id within the notebook, never among other windows
    return wxDynamicCast(wxWindow::FindWindowById(ID_FIRST_ROW_TOGGLE + row, this), wxToggleButton);
}

void SettingsBook::applyShownRows()
{
    const int rows = effectRowCount();
    for (int r = 0; r < rows; ++r)
        if (wxToggleButton* toggle = rowToggle(r))
            effectsGrid->showRow(effectsGrid->GetRowLabelValue(r), toggle->GetValue());
}

void SettingsBook::setRowToggles(bool pressed)
{
    const int rows = effectRowCount();
    for (int r = 0; r < rows; ++r)
        if (wxToggleButton* toggle = rowToggle(r))
            toggle->SetValue(pressed);
    // Setting a toggle from code sends no event, so OnShowToggle does not run and the grid has to
    // be brought up to date here.
    applyShownRows();
}

// Reduces each kind of control to one int: a slider's position, 0 or 1 for a check box, the
// selected index of a radio box. A control that was not made, or a button, gives 0. The casts
// depend on the table's kind being the one makeControl built from.
int SettingsBook::controlValue(Ctl c) const
{
    wxWindow* w = control(c);
    if (!w)
        return 0;
    switch (settings::controlSpec(c).kind) {
    case ControlKind::Slider: return static_cast<wxSlider*>(w)->GetValue();
    case ControlKind::CheckBox: return static_cast<wxCheckBox*>(w)->GetValue() ? 1 : 0;
    case ControlKind::RadioBox: return static_cast<wxRadioBox*>(w)->GetSelection();
    case ControlKind::Button: return 0;
    }
    return 0;
}

// The counterpart of controlValue, used by resets, preset buttons and loaded state. Setting a wx
// control this way sends no scroll or command event, so the handlers don't run and no preview is
// marked dirty.
void SettingsBook::setControlValue(Ctl c, long value)
{
    wxWindow* w = control(c);
    if (!w)
        return;
    switch (settings::controlSpec(c).kind) {
    case ControlKind::Slider: {
        auto* s = static_cast<wxSlider*>(w);
        // A loaded number may lie outside the slider's range: on a slider from 0 to 100, 250
        // becomes 100. The clamp works on long, so the cast below can't overflow.
        const long v = std::clamp<long>(value, s->GetMin(), s->GetMax());
        s->SetValue(static_cast<int>(v));
        break;
    }
    case ControlKind::CheckBox:
        static_cast<wxCheckBox*>(w)->SetValue(value != 0);
        break;
    case ControlKind::RadioBox: {
        // an index outside the box would assert: such a value is ignored
        auto* r = static_cast<wxRadioBox*>(w);
        if (value >= 0 && value < static_cast<long>(r->GetCount()))
            r->SetSelection(static_cast<int>(value));
        break;
    }
    case ControlKind::Button:
        break;
    }
}

// Lists the keyed controls in table order, each under the stateKey by which applyState and
// applyStateValue find it again.
std::vector<std::pair<wxString, int>> SettingsBook::collectState() const
{
    std::vector<std::pair<wxString, int>> state;
    for (Ctl c : settings::keyedControls())
        state.emplace_back(wxString::FromUTF8(settings::controlSpec(c).stateKey), controlValue(c));
    return state;
}

// The result says only whether the key is known. An index that a radio box ignores still returns
// true.
bool SettingsBook::applyStateValue(const wxString& key, long value)
{
    const ControlSpec* spec = settings::controlSpecByKey(key.utf8_string());
    if (!spec)
        return false;
    setControlValue(spec->control, value);
    return true;
}

// Walks the controls, not the map, so unknown keys are passed over and a control whose key is
// missing keeps its value. To start from a known state, call resetControls first, as
// downloadCommunityPreset does.
void SettingsBook::applyState(const std::map<wxString, long>& values)
{
    for (Ctl c : settings::keyedControls()) {
        auto it = values.find(wxString::FromUTF8(settings::controlSpec(c).stateKey));
        if (it != values.end())
            setControlValue(c, it->second);
    }
}

// ---------------------------------------------------------------- events

void SettingsBook::OnIdle(wxIdleEvent&)
{
    // Until construction ends, the members the builders read may not be set. While the host hides
    // the controls nothing is computed either, but the flags stay set, so the work is done once
    // they are shown.
    if (!constructed || !frame || !frame->isControlsShown())
        return;
    for (int i = 0; i < settings::PREVIEW_COUNT; ++i) {
        if (previewDirty[i]) {
            buildPreview(i);
            previewDirty[i] = false;
        }
    }
}

// An index without a case does nothing, yet OnIdle clears its flag, so a new preview that is
// missing here would stay blank.
void SettingsBook::buildPreview(int preview)
{
    switch (preview) {
    case settings::PREVIEW_TREMOLO: buildTremoloPreview(); break;
    case settings::PREVIEW_LOWPASS: buildLowpassPreview(); break;
    case settings::PREVIEW_HIGHPASS: buildHighpassPreview(); break;
    case settings::PREVIEW_BANDPASS: buildBandpassPreview(); break;
    case settings::PREVIEW_BANDSTOP: buildBandstopPreview(); break;
    case settings::PREVIEW_LOUDNESS: buildLoudnessPreview(); break;
    case settings::PREVIEW_MASTER_FILTER: buildMasterFilterPreview(); break;
    case settings::PREVIEW_SWEEP: buildSweepPreview(); break;
    case settings::PREVIEW_LFO: buildLfoPreview(); break;
    default: break;
    }
}

void SettingsBook::OnFactoryItemActivated(wxListEvent& event)
{
    loadFactoryRow(static_cast<int>(event.GetIndex()));
    event.Skip();
}

// The event table connects this handler to the two list ids only, so an id other than the factory
// list's means the community list.
void SettingsBook::OnListColumnClick(wxListEvent& event)
{
    auto* list = event.GetId() == ID_FACTORY_LIST ? factoryListView : communityListView;
    sortList(list, event.GetColumn());
}

void SettingsBook::OnRadioBox(wxCommandEvent& event)
{
    if (const ControlSpec* spec = settings::controlSpecById(event.GetId()))
        markPreview(spec->preview);
}

void SettingsBook::OnPatternSelected(wxCommandEvent& event)
{
    const int selection = event.GetSelection();
    // A selection of -1 means no item, and cast to unsigned it would turn into a huge operation
    // number.
    if (warpGrid && selection >= 0)
        warpGrid->applyOperation(static_cast<unsigned>(selection));
    event.Skip();
}

// Checking pitchAdjust clears matchBpmCheckbox and the other way round, while unchecking leaves
// the other alone, so both may be off but not both on. SetValue sends no event, so the two cases
// don't trigger each other.
void SettingsBook::OnCheckbox(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case 1057:
        if (pitchAdjust->GetValue())
            matchBpmCheckbox->SetValue(false);
        break;
    case 1058:
        if (matchBpmCheckbox->GetValue())
            pitchAdjust->SetValue(false);
        break;
    case 1056:
        // The host receives 0 when the box is cleared, while the slider keeps its position for the
        // next time the box is ticked.
        if (frame)
            frame->setPlaybackCompensation(
                playbackCompensationCheckbox->GetValue() ? playbackCompensation->GetValue() : 0);
        break;
    default:
        break;
    }
    event.Skip();
}

void SettingsBook::OnSliderScroll(wxScrollEvent& event)
{
    if (const ControlSpec* spec = settings::controlSpecById(event.GetId()))
        markPreview(spec->preview);
    // A move of the slider is passed on only while the box is ticked; otherwise the value waits in
    // the slider until OnCheckbox reads it.
    if (event.GetId() == settings::controlSpec(Ctl::playbackCompensation).id && frame &&
        playbackCompensationCheckbox && playbackCompensationCheckbox->GetValue())
        frame->setPlaybackCompensation(playbackCompensation->GetValue());
    event.Skip();
}

void SettingsBook::OnTreebookChanged(wxBookCtrlEvent& event)
{
    invalidatePreviews();
    event.Skip();
}

// Table buttons are looked up first; the remaining ids are told apart by comparison. The table row
// of a preset button holds both the control to change and the value to give it.
void SettingsBook::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    const ControlSpec* spec = settings::controlSpecById(id);
    if (spec && spec->kind == ControlKind::Button) {
        setControlValue(spec->target, spec->targetValue);
    } else if (id == ID_SHOW_ALL || id == ID_HIDE_ALL) {
        setRowToggles(id == ID_SHOW_ALL);
    } else if (id >= ID_EFFECTS_UP && id <= ID_FINISHING_DEFAULT) {
        // The two chains share one switch, which works as long as the finishing ids follow the
        // effects ids directly. Finishing delete is then 7 places past ID_EFFECTS_UP, and 7 % 5 is
        // 2, the same case as for the effects chain.
        ChainBox* box = id <= ID_EFFECTS_DEFAULT ? effectsChainBox : finishingChainBox;
        switch ((id - ID_EFFECTS_UP) % 5) {
        case 0: box->moveUp(); break;
        case 1: box->moveDown(); break;
        case 2: box->deleteSelected(); break;
        case 3: box->cloneSelected(); break;
        case 4: box->restoreDefaults(); break;
        }
    } else if (id == ID_DOWNLOAD) {
        downloadCommunityPreset();
    } else if (id == ID_RATE) {
        rateCommunityPreset();
    } else if (id == ID_REFRESH) {
        refreshCommunityList();
    } else if (id == ID_LOAD) {
        // Without a selection GetFirstSelected gives -1, which loadFactoryRow answers with a
        // message.
        loadFactoryRow(static_cast<int>(factoryListView->GetFirstSelected()));
    }
    event.Skip();
}

// wxWidgets repeats these update events by itself, so the code that changes a chain need not
// enable or disable buttons. Delete follows canDelete, while the other buttons need only a
// selection.
void SettingsBook::OnUpdateChainButton(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    ChainBox* box = id <= ID_EFFECTS_DEFAULT ? effectsChainBox : finishingChainBox;
    if (!box)
        return;
    const bool isDelete = id == ID_EFFECTS_DELETE || id == ID_FINISHING_DELETE;
    event.Enable(isDelete ? box->canDelete() : box->hasSelection());
}

void SettingsBook::OnSize(wxSizeEvent& event)
{
    invalidatePreviews();
    event.Skip();
}

void SettingsBook::OnShowToggle(wxCommandEvent& event)
{
    // Undoes the id sum made in buildShowPage: ID_FIRST_ROW_TOGGLE + 3 is row 3. The range test
    // below keeps a foreign id from reaching the grid.
    const int row = event.GetId() - ID_FIRST_ROW_TOGGLE;
    if (effectsGrid && row >= 0 && row < effectRowCount())
        effectsGrid->showRow(effectsGrid->GetRowLabelValue(row), event.IsChecked());
    event.Skip();
}

// ---------------------------------------------------------------- previews

void SettingsBook::buildTremoloPreview()
{
    FxPlotWindow* plot = previewPlot[settings::PREVIEW_TREMOLO];
    if (!plot)
        return;
    const LfoFunction wave = lfoByIndex(tremoloType->GetSelection());
    // A depth of 40 becomes 0.4 and the curve 0.6 + 0.4 * wave, the gain formula that
    // SliceTremoloTransformer applies, here without the phase of the left channel.
    previews::modulation(previewCurve[settings::PREVIEW_TREMOLO], wave,
                         previews::percent(tremoloDepth->GetValue()),
                         tremoloPeriodsPerSlice->GetValue(), fxPlotSize.x);
    // The pointer leads to a curve kept in previewCurve, not to a local, so it stays valid after
    // this method returns.
    plot->setData(&previewCurve[settings::PREVIEW_TREMOLO]);
}

namespace {

// Shared by the filter and loudness previews. The edges and slopes arrive in hertz as the sliders
// hold them, and a missing plot ends the call before the curve is touched.
void buildMask(FxPlotWindow* plot, std::vector<double>& curve, FilterCurve f, int lo, int sl,
               int hi, int sh, int width)
{
    if (!plot)
        return;
    // The curves work in fractions of the sample rate: 11025 Hz becomes 0.25, halfway along an
    // axis that ends at 0.5.
    previews::mask(curve, f, previews::hzToFraction(lo), previews::hzToFraction(sl),
                   previews::hzToFraction(hi), previews::hzToFraction(sh), width);
    plot->setData(&curve);
}

} // namespace

// This page has sliders for the upper edge only, so the lower edge and its slope go in as 0; the
// highpass preview does the reverse.
void SettingsBook::buildLowpassPreview()
{
    buildMask(previewPlot[settings::PREVIEW_LOWPASS], previewCurve[settings::PREVIEW_LOWPASS],
              lowPassCurve, 0, 0, lpBandHi->GetValue(), lpSlopeHi->GetValue(), fxPlotSize.x);
}

void SettingsBook::buildHighpassPreview()
{
    buildMask(previewPlot[settings::PREVIEW_HIGHPASS], previewCurve[settings::PREVIEW_HIGHPASS],
              highPassCurve, hpBandLo->GetValue(), hpSlopeLo->GetValue(), 0, 0, fxPlotSize.x);
}

void SettingsBook::buildBandpassPreview()
{
    buildMask(previewPlot[settings::PREVIEW_BANDPASS], previewCurve[settings::PREVIEW_BANDPASS],
              bandPassCurve, bpBandLo->GetValue(), bpSlopeLo->GetValue(), bpBandHi->GetValue(),
              bpSlopeHi->GetValue(), fxPlotSize.x);
}

void SettingsBook::buildBandstopPreview()
{
    buildMask(previewPlot[settings::PREVIEW_BANDSTOP], previewCurve[settings::PREVIEW_BANDSTOP],
              bandStopCurve, bsBandLo->GetValue(), bsSlopeLo->GetValue(), bsBandHi->GetValue(),
              bsSlopeHi->GetValue(), fxPlotSize.x);
}

// Loudness is drawn with the band-stop curve, and at the master plot width, because its page sits
// in the master tree.
void SettingsBook::buildLoudnessPreview()
{
    buildMask(previewPlot[settings::PREVIEW_LOUDNESS], previewCurve[settings::PREVIEW_LOUDNESS],
              bandStopCurve, loudBandLo->GetValue(), loudSlopeLo->GetValue(),
              loudBandHi->GetValue(), loudSlopeHi->GetValue(), masterPlotSize.x);
}

// The order of the radio box's items is fixed by these cases: low-pass, high-pass, band-pass,
// band-stop. The first two pass 0 for the edge they don't use. With any other selection the
// previous curve stays in place.
void SettingsBook::buildMasterFilterPreview()
{
    FxPlotWindow* plot = previewPlot[settings::PREVIEW_MASTER_FILTER];
    std::vector<double>& curve = previewCurve[settings::PREVIEW_MASTER_FILTER];
    const int w = masterPlotSize.x;
    switch (masterFilterTypesBox->GetSelection()) {
    case 0:
        buildMask(plot, curve, lowPassCurve, 0, 0, masterFilterBandHiSlider->GetValue(),
                  masterFilterSlopeHiSlider->GetValue(), w);
        break;
    case 1:
        buildMask(plot, curve, highPassCurve, masterFilterBandLoSlider->GetValue(),
                  masterFilterSlopeLoSlider->GetValue(), 0, 0, w);
        break;
    case 2:
    case 3:
        buildMask(plot, curve, masterFilterTypesBox->GetSelection() == 2 ? bandPassCurve : bandStopCurve,
                  masterFilterBandLoSlider->GetValue(), masterFilterSlopeLoSlider->GetValue(),
                  masterFilterBandHiSlider->GetValue(), masterFilterSlopeHiSlider->GetValue(), w);
        break;
    default:
        break;
    }
}

void SettingsBook::buildSweepPreview()
{
    FxPlotWindow* plot = previewPlot[settings::PREVIEW_SWEEP];
    if (!plot)
        return;
    // Selection 1 sweeps out; any other value, including no selection, sweeps in.
    const SweepFunction ramp =
        masterFilterModulationTypesBox->GetSelection() == 1 ? sweepOut : sweepIn;
    previews::sweep(previewCurve[settings::PREVIEW_SWEEP], ramp,
                    previews::percent(masterFilterModulationDepthSlider->GetValue()),
                    masterPlotSize.x);
    plot->setData(&previewCurve[settings::PREVIEW_SWEEP]);
}

// Draws the same kind of curve as the tremolo preview, but from the master filter's controls and
// at the master plot width.
void SettingsBook::buildLfoPreview()
{
    FxPlotWindow* plot = previewPlot[settings::PREVIEW_LFO];
    if (!plot)
        return;
    const LfoFunction wave = lfoByIndex(masterFilterLfoTypesBox->GetSelection());
    previews::modulation(previewCurve[settings::PREVIEW_LFO], wave,
                         previews::percent(masterFilterLfoDepthSlider->GetValue()),
                         masterFilterLfoPeriodsPerSliceSlider->GetValue(), masterPlotSize.x);
    plot->setData(&previewCurve[settings::PREVIEW_LFO]);
}

// ---------------------------------------------------------------- presets

void SettingsBook::setCommunityList(const wxString& text)
{
    communityPresets = text;
    communityListView->DeleteAllItems();
    long row = 0;
    for (const auto& fields : communitylist::parseCommunityList(text)) {
        communityListView->InsertItem(row, fields[0]);
        communityListView->SetItemData(row, 0);
        communityListView->SetItem(row, 1, fields[1]);
        communityListView->SetItem(row, 2, fields[2]);
        // The fourth and fifth fields share one cell; for "amen chops" they are 9 and 2. The fifth
        // also decides whether the row is greyed as having no votes.
        communityListView->SetItem(row, 3, communitylist::ratingText(fields[3], fields[4]));
        if (!communitylist::hasVotes(fields[4]))
            communityListView->SetItemTextColour(row, NO_VOTES_COLOUR);
        ++row;
    }
}

void SettingsBook::setDefaultCommunityList()
{
    setCommunityList(wxString::FromUTF8(DEFAULT_COMMUNITY_LIST));
}

void SettingsBook::refreshCommunityList()
{
    wxString text;
    // The list is replaced only after a successful fetch, so a failed refresh leaves the old rows
    // standing.
    if (community && community->fetchPresetList(text))
        setCommunityList(text);
    else
        showMessage("can't refresh", "check internet connection");
}

void SettingsBook::downloadCommunityPreset()
{
    const long row = communityListView->GetFirstSelected();
    if (row < 0) {
        showMessage("can't download", "please select a preset");
        return;
    }
    // Title and user are read from the cells, because after sortList a row number no longer
    // matches the order of the records in communityPresets.
    const wxString title = listCellText(communityListView, static_cast<int>(row), 0);
    const wxString user = listCellText(communityListView, static_cast<int>(row), 1);
    wxString state, error;
    if (community && community->downloadPreset(title, user, state, error)) {
        // Applying a state changes only the controls it names. Resetting first keeps values of the
        // previous preset from lingering in sliders and check boxes that the new one doesn't
        // mention.
        resetControls();
        if (frame)
            frame->setMachineState(state, true);
    } else {
        // The client's own error text is preferred. The general message covers an empty error, and
        // with it the case of no client at all.
        showMessage("can't download", error.empty() ? wxString("check internet connection") : error);
    }
}

// Works on the focused row, whereas downloading works on the selected one. The list is fetched
// again only when ratePreset reports success, so the new rating shows.
void SettingsBook::rateCommunityPreset()
{
    const long row = communityListView->GetFocusedItem();
    if (row < 0) {
        showMessage("can't rate", "please select a preset");
        return;
    }
    const wxString title = listCellText(communityListView, static_cast<int>(row), 0);
    if (community && frame &&
        community->ratePreset(this, title, &frame->shareAuthor(), &frame->sharePasscode(),
                              &frame->shareEmail()))
        refreshCommunityList();
}

void SettingsBook::loadFactoryRow(int row)
{
    // -1 is what GetFirstSelected gives when nothing is selected; activating a row arrives here
    // with a real index.
    if (row == -1) {
        showMessage("can't load", "please select a preset");
        return;
    }
    if (frame)
        frame->loadFactoryPreset(row, true);
}

// Runs in two passes: the first adds a row for each preset file, the second opens the files to
// fill in the sample column. A folder that doesn't exist leaves the list and factoryPresetFiles
// empty.
void SettingsBook::fillFactoryList(const wxString& folder)
{
    factoryListView->DeleteAllItems();
    factoryPresetFiles.clear();
    if (!wxDir::Exists(folder))
        return;
    wxArrayString found;
    // With wxDIR_FILES alone the search does not go down into subfolders.
    wxDir::GetAllFiles(folder, &found, "*.vrank", wxDIR_FILES);
    std::vector<wxString> paths(found.begin(), found.end());
    // Directory listings come in no fixed order, so the paths are sorted to give each preset the
    // same row every time.
    std::sort(paths.begin(), paths.end(),
              [](const wxString& a, const wxString& b) {
                  return communitylist::utf16Units(a) < communitylist::utf16Units(b);
              });
    for (size_t m = 0; m < paths.size(); ++m) {
        const wxString name = displayName(paths[m]);
        factoryListView->InsertItem(static_cast<long>(m), name);
        factoryListView->SetItemData(static_cast<long>(m), 0);
        // The path is stored under the name the row shows, so it can be found by that name even
        // after sortList has moved the rows.
        factoryPresetFiles.emplace(name, paths[m]);
    }
    for (size_t m = 0; m < paths.size(); ++m) {
        // The first piece names the sample: "fileIn=samples/Amen_Break.wav|..." shows as "Amen
        // Break". Row m still belongs to paths[m], since nothing has sorted the list in between.
        const std::vector<wxString> pieces =
            communitylist::splitPieces(readFileText(paths[m]), '|');
        // A preset without any text keeps its row but has an empty sample cell.
        if (pieces.empty())
            continue;
        wxString input = pieces[0];
        input.Replace("fileIn=", "");
        factoryListView->SetItem(static_cast<long>(m), 1, displayName(input));
    }
}

wxString SettingsBook::listCellText(wxListView* list, int row, int column)
{
    return list->GetItemText(row, column);
}

// Rows end in ascending order of the clicked column. The texts are read once
// and the rows rewritten, so no comparison reads a list that is being moved.
// Every row gets its own colour back, the list's own where it had none: an
// unset colour would keep the colour of the row that stood there before.
void SettingsBook::sortList(wxListView* list, int column)
{
    if (!list || column < 0 || column >= list->GetColumnCount())
        return;
    // One row lifted out of the list. The cells and the colour travel together through the sort,
    // so a greyed row stays grey wherever it lands.
    struct Row {
        std::vector<wxString> cells;
        wxColour colour;
    };
    const int rows = list->GetItemCount();
    const int columns = list->GetColumnCount();
    std::vector<Row> snapshot(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            snapshot[r].cells.push_back(listCellText(list, r, c));
        const wxColour own = list->GetItemTextColour(r);
        snapshot[r].colour = own.IsOk() ? own : list->GetTextColour();
    }
    // Being stable, the sort keeps rows with equal keys in their earlier order: sorting by user
    // and then by sample leaves the users ordered within each sample.
    std::stable_sort(snapshot.begin(), snapshot.end(), [column](const Row& a, const Row& b) {
        return communitylist::sortKey(a.cells[column]) < communitylist::sortKey(b.cells[column]);
    });
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            list->SetItem(r, c, snapshot[r].cells[c]);
        list->SetItemTextColour(r, snapshot[r].colour);
        // The item data becomes the new row number, replacing the 0 set when the row was inserted.
        list->SetItemData(r, r);
        // The selection belongs to a position, not to the text in it. Left alone, it would now
        // mark a different preset, and the download and load buttons would act on that one.
        list->Select(r, false);
    }
}
