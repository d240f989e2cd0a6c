/*
 * Checks that a machine state survives the trip to one line of text and back. The tests build a
 * snapshot, write it as key=value pairs joined by "|", and read it back against the list of effect
 * row names and a samples folder. The reading tests then feed hand-made texts to pin down what is
 * refused, ignored, clamped or resolved to another path. The expected indexes and values all hang
 * on the sample snapshot and on the order of the row names and keyed controls, so a change to
 * either moves the numbers.
 */
#include "ControlTable.h"
#include "EffectChainBuilder.h"
#include "MachineStateText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const wxString SAMPLES = "/opt/vranker/samples/";

std::vector<wxString> rowNames()
{
    return EffectChainBuilder::effectRowNames();
}

// A four-slice state with the reverse row on at column 1 and the tremolo row at column 3.
MachineStateText::Snapshot smallState()
{
    MachineStateText::Snapshot s;
    s.inputFile = "/loops/Amen_Break.wav";
    s.sliceNo = 4;
    s.mapGrid = "1000#0100#0010#0001#";
    for (const wxString& name : rowNames()) {
        // The other rows stay empty and are written as "0000", so they still take up a pair each.
        std::vector<unsigned> on;
        if (name == "reverse")
            on = {1};
        if (name == "tremolo")
            on = {3};
        s.effectRows.emplace_back(name, MachineStateText::bitString(on, 4));
    }
    s.effectsChain = "reverse#tremolo#";
    s.finishingChain = "gate#";
    // Counting up from -12 gives each control its own value, so a swapped or skipped control shows
    // up in the checks.
    int v = -12;
    for (settings::Ctl c : settings::keyedControls())
        s.controls.emplace_back(wxString::FromUTF8(settings::controlSpec(c).stateKey), v++);
    return s;
}

// Cuts the text at each "|". The loop runs one step past the last character so that the final
// piece, which has no separator after it, is pushed too.
std::vector<wxString> pairs(const wxString& text)
{
    std::vector<wxString> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.length(); ++i)
        if (i == text.length() || text[i] == '|') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

} // namespace

TEST(MachineStateText, WritesEveryPairInKeyOrder)
{
    const wxString text = MachineStateText::write(smallState());
    const auto p = pairs(text);
    // Three leading pairs, 19 effect rows, two chains and 89 controls make 113.
    ASSERT_EQ(p.size(), 113u);
    EXPECT_EQ(p[0], "fileIn=/loops/Amen_Break.wav");
    EXPECT_EQ(p[1], "sliceNo=4");
    EXPECT_EQ(p[2], "mapGrid=1000#0100#0010#0001#");
    EXPECT_EQ(p[3], "master distort=0000");
    // Rows start at index 3, so "reverse", row 7, is pair 10, and its column 1 is the second
    // digit.
    EXPECT_EQ(p[10], "reverse=0100");
    EXPECT_EQ(p[11], "tremolo=0001");
    EXPECT_EQ(p[21], "downsample=0000");
    EXPECT_EQ(p[22], "effectsChainBox=reverse#tremolo#");
    EXPECT_EQ(p[23], "finishingChainBox=gate#");
    EXPECT_EQ(p[24], "tremoloDepth=-12");
    EXPECT_EQ(p[25], "tremoloPeriodsPerSlice=-11");
    // The last of 89 controls sits at 24 + 88 = 112 and holds -12 + 88 = 76.
    EXPECT_EQ(p[112], "enhanceCheckbox=76");
    EXPECT_TRUE(text.StartsWith("fileIn=/loops/Amen_Break.wav|sliceNo=4|mapGrid=1000#0100#0010#0001#|master distort=0000|"));
}

TEST(MachineStateText, ReadsBackWhatItWrote)
{
    const MachineStateText::Snapshot s = smallState();
    const auto parsed = MachineStateText::read(MachineStateText::write(s), rowNames(), SAMPLES);
    // The result must be known to hold a snapshot before the lines below dereference it.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed->inputFile, s.inputFile);
    EXPECT_EQ(parsed->sliceNo, 4);
    EXPECT_EQ(parsed->mapGrid, s.mapGrid);
    ASSERT_EQ(parsed->effectRows.size(), 19u);
    EXPECT_EQ(parsed->effectRows[7].first, "reverse");
    EXPECT_EQ(parsed->effectRows[7].second, std::vector<unsigned>{1});
    EXPECT_EQ(*parsed->effectsChain, "reverse#tremolo#");
    EXPECT_EQ(*parsed->finishingChain, "gate#");
    ASSERT_EQ(parsed->controls.size(), 89u);
    EXPECT_EQ(parsed->controls.at("tremoloDepth"), -12);
    EXPECT_EQ(parsed->controls.at("enhanceCheckbox"), 76);
}

TEST(MachineStateText, RefusesEmptyAndOddTexts)
{
    EXPECT_FALSE(MachineStateText::read("", rowNames(), SAMPLES));
    // A key without a value leaves three pieces, which cannot be paired.
    EXPECT_FALSE(MachineStateText::read("fileIn=/a.wav|sliceNo", rowNames(), SAMPLES));
    // An empty value vanishes and shifts the later pieces: odd, so nothing applies.
    EXPECT_FALSE(MachineStateText::read("fileIn=/a.wav|effectsChainBox=|finishingChainBox=gate#", rowNames(),
                                        SAMPLES));
    // A path holding one "=" makes the count odd too.
    EXPECT_FALSE(MachineStateText::read("fileIn=/a=b.wav", rowNames(), SAMPLES));
}

TEST(MachineStateText, FirstValueCountsAndUnknownKeysAreIgnored)
{
    // The repeated key keeps its first value, and the number in "12x" is read up to the first
    // character that is not a digit.
    const auto p = MachineStateText::read("fileIn=/a.wav|normalize=7|normalize=0|noSuchKey=5|sliceNo=12x",
                                          rowNames(), SAMPLES);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->controls.size(), 1u);
    EXPECT_EQ(p->controls.at("normalize"), 7);
    EXPECT_EQ(p->sliceNo, 12);
    // A chain missing from the text stays unset, which a caller can tell apart from a chain that
    // was given.
    EXPECT_FALSE(p->effectsChain);
    EXPECT_TRUE(p->effectRows.empty());
}

TEST(MachineStateText, ClampsTheSliceCount)
{
    struct Case {
        const char* value;
        int slices;
    } cases[] = {{"", 8}, {"0", 1}, {"-3", 1}, {"abc", 1}, {"33", 32}, {"99999999999999999999", 32},
                 {" 7", 7}, {"+5", 5}, {"32", 32}, {"1", 1}};
    for (const Case& c : cases) {
        // An empty value stands for a text without the key, which yields the default of 8. Writing
        // "sliceNo=" instead would make the piece count odd and the whole text would be refused.
        const wxString text = *c.value ? wxString("fileIn=/a.wav|sliceNo=") + c.value : wxString("fileIn=/a.wav");
        const auto p = MachineStateText::read(text, rowNames(), SAMPLES);
        ASSERT_TRUE(p) << c.value;
        EXPECT_EQ(p->sliceNo, c.slices) << c.value;
    }
}

TEST(MachineStateText, ResolvesInputPaths)
{
    // Relative paths keep their subfolders below the samples folder, while drive-letter and
    // backslash share paths keep only their last component.
    struct Case {
        const char* path;
        const char* resolved;
    } cases[] = {
        {"/home/me/loop.wav", "/home/me/loop.wav"},
        {"Amen_Break.wav", "/opt/vranker/samples/Amen_Break.wav"},
        {"kits/snare.wav", "/opt/vranker/samples/kits/snare.wav"},
        {"C:\\Program Files\\vranker\\samples\\Amen_Break.wav", "/opt/vranker/samples/Amen_Break.wav"},
        {"d:/loops/x.wav", "/opt/vranker/samples/x.wav"},
        {"\\\\server\\share\\loop.wav", "/opt/vranker/samples/loop.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineStateText::resolveInputPath(wxString::FromUTF8(c.path), SAMPLES),
                  wxString::FromUTF8(c.resolved))
            << c.path;
    const auto p = MachineStateText::read("sliceNo=4", rowNames(), SAMPLES);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->inputFile); // the current loop stays
}

TEST(MachineStateText, KeepsNonAsciiPathsAndNegativeValues)
{
    // A hex escape runs on for as long as hex digits follow, so the letter after each escaped byte
    // matters if this path is edited.
    const wxString path = wxString::FromUTF8("/home/m\xc3\xbcller/Schlagzeug \xe2\x99\xab.wav");
    const auto p = MachineStateText::read("fileIn=" + path + "|pitchSemitones=-12", rowNames(), SAMPLES);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->inputFile, path);
    EXPECT_EQ(p->controls.at("pitchSemitones"), -12);
}

TEST(MachineStateText, BitStringsAndStorablePaths)
{
    // Column 9 lies outside the four columns and is dropped. Columns 0 and 2 give "1010".
    EXPECT_EQ(MachineStateText::bitString({0, 2, 9}, 4), "1010");
    EXPECT_EQ(MachineStateText::bitString({}, 0), "");
    EXPECT_TRUE(MachineStateText::isStorablePath("/a b/c.wav"));
    // "|" and "=" separate pairs and values, so a path holding either could not be read back.
    EXPECT_FALSE(MachineStateText::isStorablePath("/a|b.wav"));
    EXPECT_FALSE(MachineStateText::isStorablePath("/a=b.wav"));
}
