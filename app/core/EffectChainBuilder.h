#pragma once
// Turns what the user has set into the loop object's two effect lists, built
// afresh before every render: the effects chain, through the effects grid's
// rows, gives the per-slice entries; the finishing chain, through the
// enabling check boxes, gives the finishing effects. Every control value
// comes from a plain snapshot, so no widget is read here.
#include "ControlTable.h"
#include "SliceTransformer.h"

#include <wx/string.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class LoopSlicer;

// What one build makes, in chain order; every object is new and owned here
// until it is handed to a loop object.
struct EffectChains {
    std::vector<std::unique_ptr<SliceTransformerEntry>> slice;
    std::vector<std::unique_ptr<SliceTransformer<double>>> finishing;
};

class EffectChainBuilder {
public:
    // Every notebook control by settings::Ctl: a slider's position, 1 or 0
    // for a check box, a radio box's selection (buttons are not read).
    using ControlValues = std::array<int, settings::CONTROL_COUNT>;
    // An effects-grid row: its name and its on columns, ascending.
    using EffectRow = std::pair<wxString, std::vector<unsigned>>;

    struct Snapshot {
        ControlValues controls{};
        std::vector<EffectRow> effectRows;
        std::vector<wxString> effectsChain;   // items in list order, repeats included
        std::vector<wxString> finishingChain; // the same
        int channels = 2;                     // the loop's channel count, 1 or 2
        unsigned inputSamples = 0;            // the input loop's samples, all channels together
        wxString auxCsdPath;                  // the user's copy of the aux orchestra
    };

    // The 19 effect-row names in effects-grid order and the 15 finishing
    // names in the finishing chain's default order, through the translation
    // lookup: the names the grid, the chain boxes and the machine state use.
    static std::vector<wxString> effectRowNames();
    static std::vector<wxString> finishingNames();

    // The snapshot must outlive the builder.
    explicit EffectChainBuilder(const Snapshot& snapshot);

    EffectChains build() const;
    // The entry of one effects-chain item; null when the item names no row
    // or its row has no cell on.
    std::unique_ptr<SliceTransformerEntry> sliceEntry(const wxString& item) const;
    // The effect of one finishing-chain item; null when the item names no
    // finishing effect or its enabling check box is off.
    std::unique_ptr<SliceTransformer<double>> finishingEffect(const wxString& item) const;

    // Clears the loop's lists, then hands it every object in order; what the
    // loop refuses (it holds no input loop) is deleted. False when anything
    // was refused. Never while a render runs on the loop.
    static bool install(EffectChains chains, LoopSlicer& loop);
    // build() then install(): the whole assembly before a render.
    static bool assemble(const Snapshot& snapshot, LoopSlicer& loop);

    // Every effect a chain item can name (defined with the name tables).
    enum class Effect;

private:
    std::unique_ptr<SliceTransformer<double>> makeEffect(Effect effect) const;
    std::unique_ptr<SliceTransformer<double>> makeMasterFilter() const;
    std::unique_ptr<SliceTransformer<double>> makeTremolo() const;
    std::unique_ptr<SliceTransformer<double>> makeTapDelay() const;
    std::unique_ptr<SliceTransformer<double>> makeFade(int direction, settings::Ctl range,
                                                       settings::Ctl type) const;
    std::unique_ptr<SliceTransformer<double>> makeSpectral(int type, settings::Ctl bandLo,
                                                           settings::Ctl slopeLo, settings::Ctl bandHi,
                                                           settings::Ctl slopeHi) const;

    int value(settings::Ctl c) const;
    bool isOn(settings::Ctl c) const { return value(c) != 0; }
    unsigned count(settings::Ctl c) const;
    double percent(settings::Ctl c) const;
    double tenths(settings::Ctl c) const;
    // A frequency in Hz as a fraction of a 44100 Hz sampling rate.
    double hz(settings::Ctl c) const;

    const Snapshot& snapshot;
    // The names as this build compares them, in table order.
    std::vector<wxString> rowLabels;
    std::vector<wxString> finishingLabels;
};
