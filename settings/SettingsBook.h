#pragma once
// The notebook of every effect parameter: master, finishing and per-slice
// effect pages, the two chain lists, the preset lists, song and audio
// options. It keeps no model: the controls are the store, and the main
// window reads and sets them as members (or over the control table). The
// notebook itself keeps its nine effect-curve previews current, shows and
// hides effects-grid rows, runs the preset and chain buttons and pushes the
// gap compensation to its host.
#include "ControlTable.h"

#include <wx/aui/auibook.h>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class ChainBox;
class EffectsGrid;
class FxPlotWindow;
class PresetCommunity;
class SettingsHost;
class WarpGrid;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxIdleEvent;
class wxListBox;
class wxListEvent;
class wxListView;
class wxPanel;
class wxRadioBox;
class wxScrollEvent;
class wxSizeEvent;
class wxSizer;
class wxSlider;
class wxToggleButton;
class wxTreebook;
class wxBookCtrlEvent;
class wxFont;
class wxUpdateUIEvent;
class wxWindow;

class SettingsBook : public wxAuiNotebook {
public:
    // Window ids the notebook routes that are not controls of the table.
    enum {
        ID_FX_TREEBOOK = 1004,
        ID_MASTER_TREEBOOK = 1005,
        ID_SHOW_ALL = 1059,
        ID_HIDE_ALL = 1060,
        ID_EFFECTS_UP = 1061,
        ID_EFFECTS_DOWN = 1062,
        ID_EFFECTS_DELETE = 1063,
        ID_EFFECTS_CLONE = 1064,
        ID_EFFECTS_DEFAULT = 1065,
        ID_FINISHING_UP = 1066,
        ID_FINISHING_DOWN = 1067,
        ID_FINISHING_DELETE = 1068,
        ID_FINISHING_CLONE = 1069,
        ID_FINISHING_DEFAULT = 1070,
        ID_WARP_LIST = 1073,
        ID_DOWNLOAD = 1074,
        ID_RATE = 1075,
        ID_REFRESH = 1076,
        ID_LOAD = 1077,
        ID_FACTORY_LIST = 1078,
        ID_COMMUNITY_LIST = 1079,
        ID_FIRST_ROW_TOGGLE = 2000
    };

    // host receives the compensation, machine states and preset loads and
    // says whether the pane is shown; community may be null (every request
    // then fails). width sets every size (the main window passes 333).
    SettingsBook(wxWindow* parent, SettingsHost* host, wxWindowID id, EffectsGrid* effectsGrid,
                 int width, const std::vector<wxString>& finishingNames,
                 PresetCommunity* community = nullptr);
    ~SettingsBook() override;

    void refreshPreviews();
    void invalidatePreviews();
    void resetSliders();
    void resetCheckboxes();
    void resetControls();
    void applyShownRows();

    // A keyed control's value as the machine state holds it: a slider's
    // position, 1 or 0 for a check box, a radio box's selection.
    int controlValue(settings::Ctl control) const;
    // Sets a control without raising an event: a slider clamped to its
    // range, a check box ticked when value is not 0, a radio box only when
    // value names one of its items.
    void setControlValue(settings::Ctl control, long value);
    // Every keyed control as (key, value), in machine-state order.
    std::vector<std::pair<wxString, int>> collectState() const;
    // Sets the control of a key; false when no control has that key.
    bool applyStateValue(const wxString& key, long value);
    // Sets the control of every key present in values; others stay as they are.
    void applyState(const std::map<wxString, long>& values);

    // Page selection as the configuration keeps it; an index that names no
    // page or node leaves the selection as it was.
    void selectPage(int index);
    // The selected node of the master or fx tree book, -1 on other pages.
    int currentTreePage() const;
    void selectTreePage(int index);

    wxWindow* control(settings::Ctl c) const { return controls[static_cast<int>(c)]; }
    wxToggleButton* rowToggle(int row) const;

    // Presets page.
    void setCommunityList(const wxString& text);
    void setDefaultCommunityList();
    void refreshCommunityList();
    void downloadCommunityPreset();
    void rateCommunityPreset();
    void loadFactoryRow(int row);
    void fillFactoryList(const wxString& folder);
    static wxString listCellText(wxListView* list, int row, int column);
    void sortList(wxListView* list, int column);

    // Preview builders, run by the idle handler for stale previews.
    void buildTremoloPreview();
    void buildLowpassPreview();
    void buildHighpassPreview();
    void buildBandpassPreview();
    void buildBandstopPreview();
    void buildLoudnessPreview();
    void buildMasterFilterPreview();
    void buildSweepPreview();
    void buildLfoPreview();

    // The exact product of n and the double nearest factor, truncated toward zero.
    static int scaledWidth(double factor, int n);

    wxFont* communityListFont = nullptr;
    SettingsHost* frame = nullptr;
    PresetCommunity* community = nullptr;
    EffectsGrid* effectsGrid = nullptr;
    WarpGrid* warpGrid = nullptr;
    ChainBox* effectsChainBox = nullptr;
    ChainBox* finishingChainBox = nullptr;
    wxTreebook* masterTreebook = nullptr;
    wxTreebook* fxTreebook = nullptr;

#define VRANKER_SETTINGS_MEMBER(type, name) type* name = nullptr;
#define VRANKER_SETTINGS_RADIO(name) VRANKER_SETTINGS_MEMBER(wxRadioBox, name)
#define VRANKER_SETTINGS_SLIDER(name) VRANKER_SETTINGS_MEMBER(wxSlider, name)
#define VRANKER_SETTINGS_CHECK(name) VRANKER_SETTINGS_MEMBER(wxCheckBox, name)
#define VRANKER_SETTINGS_BUTTON(name) VRANKER_SETTINGS_MEMBER(wxButton, name)
    VRANKER_SETTINGS_RADIOBOXES(VRANKER_SETTINGS_RADIO)
    wxListView* factoryListView = nullptr;
    wxListView* communityListView = nullptr;
    wxListBox* warpPatternList = nullptr;
    VRANKER_SETTINGS_SLIDERS(VRANKER_SETTINGS_SLIDER)
    VRANKER_SETTINGS_BUTTONS(VRANKER_SETTINGS_BUTTON)
    wxButton* showAllButton = nullptr;
    wxButton* hideAllButton = nullptr;
    std::array<wxButton*, 10> chainButtons{};
    VRANKER_SETTINGS_CHECKBOXES(VRANKER_SETTINGS_CHECK)
#undef VRANKER_SETTINGS_MEMBER
#undef VRANKER_SETTINGS_RADIO
#undef VRANKER_SETTINGS_SLIDER
#undef VRANKER_SETTINGS_CHECK
#undef VRANKER_SETTINGS_BUTTON

    std::array<FxPlotWindow*, settings::PREVIEW_COUNT> previewPlot{};
    wxSize fxPlotSize, fxSliderSize, fxBoxSize, masterPlotSize, masterSliderSize, masterBoxSize;
    int bookWidth = 0;
    std::array<std::vector<double>, settings::PREVIEW_COUNT> previewCurve;
    std::map<wxString, wxString> factoryPresetFiles;
    std::vector<wxString> finishingDefaults;
    wxString communityPresets;
    std::array<bool, settings::PREVIEW_COUNT> previewDirty{};

    // Shows a failed command's message; a modal box by default, tests replace it.
    std::function<void(const wxString& caption, const wxString& text)> showMessage;

private:
    void OnIdle(wxIdleEvent& event);
    void OnFactoryItemActivated(wxListEvent& event);
    void OnListColumnClick(wxListEvent& event);
    void OnRadioBox(wxCommandEvent& event);
    void OnPatternSelected(wxCommandEvent& event);
    void OnCheckbox(wxCommandEvent& event);
    void OnSliderScroll(wxScrollEvent& event);
    void OnTreebookChanged(wxBookCtrlEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnUpdateChainButton(wxUpdateUIEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnShowToggle(wxCommandEvent& event);

    void markPreview(int preview);
    void buildPreview(int preview);
    void buildControls(wxPanel* panel, settings::Page page);
    wxPanel* buildEffectPage(wxTreebook* tree, settings::Page page);
    wxPanel* buildWarpPage();
    wxPanel* buildShowPage();
    wxPanel* buildChainPage();
    wxPanel* buildPresetsPage();
    wxPanel* buildSongPage();
    wxPanel* buildAudioPage();
    wxPanel* newPage(wxWindow* parent);
    wxWindow* makeControl(wxPanel* panel, const settings::ControlSpec& spec,
                          const wxSize& sliderSize, const wxSize& radioSize);
    wxSizer* boxed(wxPanel* panel, const wxString& label, wxWindow* child, const wxSize& minSize);
    void bindMembers();
    void setTabOrder(const std::vector<settings::Ctl>& order);
    void setRowToggles(bool pressed);
    int effectRowCount() const;

    std::array<wxWindow*, settings::CONTROL_COUNT> controls{};
    bool constructed = false;

    wxDECLARE_EVENT_TABLE();
};
