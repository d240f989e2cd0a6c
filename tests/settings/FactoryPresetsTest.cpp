// Every preset in the presets folder beside the test binary (the shipped
// data/presets, copied at build) is a complete machine state that applies
// cleanly to the notebook.
#include "SettingsTestSupport.h"

#include "ChainText.h"
#include "GridText.h"
#include "ProgramFolders.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using settingstest::BookTest;

namespace {

// Gives the preset files in sorted order, as a folder is read in no fixed order. A missing folder
// gives an empty list, which both tests turn into a failure before they loop; otherwise they would
// pass without checking a single preset.
std::vector<wxString> shippedPresets()
{
    wxArrayString found;
    if (wxDir::Exists(getPresetsDir()))
        wxDir::GetAllFiles(getPresetsDir(), &found, "*.vrank", wxDIR_FILES);
    std::vector<wxString> paths(found.begin(), found.end());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string readBytes(const wxString& path)
{
    // Binary mode and the stream buffer iterators keep each byte, blanks and line ends included. A
    // file that can't be opened reads as an empty string and then fails the "fileIn=" check.
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Split at every "|" and "="; runs of separators give no empty pieces.
std::vector<std::string> statePieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char ch : text) {
        if (ch == '|' || ch == '=') {
            // Dropping empty pieces means that an empty value vanishes: "a=|b=2" gives a, b, 2.
            // The caller finds this by an odd count or by keys that no longer match.
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += ch;
        }
    }
    // The last value needs no separator after it, so it is still waiting here.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// The keys in the order the main window writes them.
std::vector<std::string> writerKeys()
{
    // The file, the slice count and the grid come first, then one key per effect row, the two
    // chains and last the keyed controls in their table order.
    std::vector<std::string> keys = {"fileIn", "sliceNo", "mapGrid"};
    for (const wxString& row : settingstest::effectRowNames())
        keys.push_back(row.ToStdString());
    keys.push_back("effectsChainBox");
    keys.push_back("finishingChainBox");
    for (settings::Ctl c : settings::keyedControls())
        keys.push_back(settings::controlSpec(c).stateKey);
    return keys;
}

bool onlyBits(const std::string& s)
{
    // An empty string passes too, so the callers check the length beside it.
    return s.find_first_not_of("01") == std::string::npos;
}

// A chain text every item of which is a default, written back unchanged.
void expectChain(const std::string& text, const std::vector<wxString>& defaults, const std::string& what)
{
    // Only membership is asked of the items, so an effect may occur more than once or be left out.
    // Joining them again must give the same text, which catches stray separators.
    const std::vector<wxString> items = splitChainText(wxString::FromUTF8(text));
    EXPECT_FALSE(items.empty()) << what;
    for (const wxString& item : items)
        EXPECT_TRUE(std::find(defaults.begin(), defaults.end(), item) != defaults.end()) << what << ": " << item;
    EXPECT_TRUE(chainTextOf(items) == wxString::FromUTF8(text)) << what;
}

} // namespace

// Each preset is first checked as text and then applied to the one notebook and grid of the
// fixture. Presets follow each other on the same controls, so each round has to clear what the one
// before it left.
TEST_F(BookTest, ShippedPresetsAreCompleteStatesThatApply)
{
    const std::vector<wxString> presets = shippedPresets();
    ASSERT_FALSE(presets.empty()) << getPresetsDir();
    const std::vector<std::string> expectedKeys = writerKeys();

    for (const wxString& path : presets) {
        SCOPED_TRACE(path.ToStdString());
        const std::string text = readBytes(path);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        ASSERT_EQ(text.rfind("fileIn=", 0), 0u);
        const std::vector<std::string> pieces = statePieces(text);
        // The loop below reads pieces[i + 1] and would run past the end on an odd count.
        ASSERT_EQ(pieces.size() % 2, 0u);
        std::vector<std::string> keys;
        std::map<std::string, std::string> values;
        for (size_t i = 0; i < pieces.size(); i += 2) {
            keys.push_back(pieces[i]);
            // emplace keeps the first value of a repeated key; the repeat itself still shows in
            // keys.
            values.emplace(pieces[i], pieces[i + 1]);
        }
        // Has to stop the test: with a key missing, values[...] would quietly add an empty text,
        // and back() on that is undefined.
        ASSERT_EQ(keys, expectedKeys);

        // a bare loop name, resolved against the samples folder
        const wxString sample = wxString::FromUTF8(values["fileIn"]);
        EXPECT_FALSE(wxFileName(sample).IsAbsolute());
        EXPECT_TRUE(wxFileName::FileExists(getSamplesDir() + sample)) << sample;

        const int n = std::atoi(values["sliceNo"].c_str());
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 32);
        // atoi ignores leading zeros and anything after the digits. Writing the number back and
        // comparing refuses texts such as "08" or "8x".
        EXPECT_EQ(values["sliceNo"], std::to_string(n));

        // n columns of n cells, at most one source slice per output position
        std::vector<std::string> columns;
        std::stringstream cells(values["mapGrid"]);
        // getline gives no empty column after the last "#": "10#01#" yields two columns. "10#01"
        // yields two as well, so the closing "#" is checked on its own.
        for (std::string column; std::getline(cells, column, '#');)
            columns.push_back(column);
        EXPECT_EQ(values["mapGrid"].back(), '#');
        ASSERT_EQ(columns.size(), static_cast<size_t>(n));
        for (const std::string& column : columns) {
            EXPECT_EQ(column.size(), static_cast<size_t>(n)) << column;
            EXPECT_TRUE(onlyBits(column)) << column;
            // A column without any 1 is allowed and leaves that position with no source slice.
            EXPECT_LE(std::count(column.begin(), column.end(), '1'), 1) << column;
        }
        // The program's own reader must find the same cells, 64 of them for 8 slices.
        EXPECT_EQ(readGridText(wxString::FromUTF8(values["mapGrid"]).ToStdWstring(), n, n).size(),
                  static_cast<size_t>(n * n));

        for (const wxString& row : settingstest::effectRowNames()) {
            const std::string& bits = values[row.ToStdString()];
            EXPECT_EQ(bits.size(), static_cast<size_t>(n)) << row;
            EXPECT_TRUE(onlyBits(bits)) << row;
        }
        expectChain(values["effectsChainBox"], settingstest::effectRowNames(), "effects chain");
        expectChain(values["finishingChainBox"], settingstest::finishingNames(), "finishing chain");

        std::map<wxString, long> controls;
        std::vector<std::pair<wxString, int>> written;
        for (settings::Ctl c : settings::keyedControls()) {
            const settings::ControlSpec& spec = settings::controlSpec(c);
            const std::string& v = values[spec.stateKey];
            const int value = std::atoi(v.c_str());
            EXPECT_EQ(v, std::to_string(value)) << spec.stateKey;
            EXPECT_GE(value, spec.minValue) << spec.stateKey;
            EXPECT_LE(value, spec.maxValue) << spec.stateKey;
            controls[spec.stateKey] = value;
            // The map feeds applyState by key, while this list keeps the order of keyedControls
            // for the comparison by position further down.
            written.emplace_back(spec.stateKey, value);
        }

        // applied as the main window applies a state: the notebook shows the
        // values unchanged (nothing clamped, no radio index refused)
        book->resetControls();
        book->effectsChainBox->fromText(wxString::FromUTF8(values["effectsChainBox"]));
        book->finishingChainBox->fromText(wxString::FromUTF8(values["finishingChainBox"]));
        book->applyState(controls);
        grid->clearAll();
        // The grid gets its n columns before any slice is switched on, as the indices below run up
        // to n - 1.
        grid->setColCount(n);
        for (const wxString& row : settingstest::effectRowNames()) {
            std::vector<unsigned> on;
            const std::string& bits = values[row.ToStdString()];
            // Turns the bits into slice indices: "0101" gives 1 and 3.
            for (size_t i = 0; i < bits.size(); ++i)
                if (bits[i] == '1')
                    on.push_back(static_cast<unsigned>(i));
            grid->setEffectSlices(row, on);
            std::vector<unsigned> back;
            grid->getEffectSlices(row, back);
            EXPECT_EQ(back, on) << row;
        }
        book->invalidatePreviews();
        settingstest::pump(2);
        const auto shown = book->collectState();
        // The loop below indexes both lists together, so their lengths must match first. Only the
        // values are compared, which relies on collectState giving them in the order of
        // keyedControls.
        ASSERT_EQ(shown.size(), written.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].second, written[i].second) << written[i].first;
        EXPECT_TRUE(book->effectsChainBox->toText() == wxString::FromUTF8(values["effectsChainBox"]));
        EXPECT_TRUE(book->finishingChainBox->toText() == wxString::FromUTF8(values["finishingChainBox"]));
    }
}

TEST_F(BookTest, FactoryListShowsEveryShippedPresetWithItsSample)
{
    const std::vector<wxString> presets = shippedPresets();
    ASSERT_FALSE(presets.empty());
    wxListView* list = book->factoryListView;
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(presets.size()));
    // The map is keyed by the shown name, so equal sizes mean that no two shipped presets look
    // alike in the list. Files such as "a_b" and "a b" would share one entry.
    EXPECT_EQ(book->factoryPresetFiles.size(), presets.size());
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const wxString name = SettingsBook::listCellText(list, row, 0);
        EXPECT_FALSE(name.empty()) << row;
        EXPECT_EQ(name.Find('_'), wxNOT_FOUND) << name;
        const wxString sample = SettingsBook::listCellText(list, row, 1);
        EXPECT_FALSE(sample.empty()) << name;
        // the sample column names a loop of the samples folder
        wxString file = sample;
        // Undoes the change made for display: "Think It" is looked up as Think_It.wav. A loop with
        // a real blank in its file name would therefore fail here.
        file.Replace(" ", "_");
        EXPECT_TRUE(wxFileName::FileExists(getSamplesDir() + file + ".wav")) << name << ": " << sample;
    }
    // a first start loads row 0: the plain Amen break
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "Amen Break Straight");

    // Every name and sample shows whole; the columns keep 120 + 191 pixels together.
    EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1), 311);
    // The sum is fixed, so the first column can only grow at the cost of the second: at 140
    // pixels, 171 are left.
    EXPECT_GE(list->GetColumnWidth(0), 120);
    // The comparison is strict: a text exactly as wide as its column already fails.
    for (int row = 0; row < list->GetItemCount(); ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_LT(list->GetTextExtent(SettingsBook::listCellText(list, row, column)).x,
                      list->GetColumnWidth(column))
                << row << " " << column;
}
