/*
 * Checks the pure text rules for machine states, with no server involved: which texts count as a
 * state, how a download answer becomes one, and how a state is escaped and cut for sharing. Most
 * tests walk a table of inputs and name the input when a row fails. The escaping and cutting
 * checked here produce the numbered fields of an upload.
 */
#include "PresetStateText.h"

#include <gtest/gtest.h>

using namespace presetstate;

TEST(PresetStateText, MachineStateCheckCountsPieces)
{
    // A text is split at "|" and "=", empty pieces are dropped, and the number left must be even.
    // "fileIn=/s/a=b.wav|sliceNo=8" gives five pieces and fails. The empty text fails although it
    // has none.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"fileIn=/s/a.wav|sliceNo=8", true},
        {"", false},
        {"|||===", true},              // no pieces: an even count, every key at its default
        {"fileIn=/s/a=b.wav|sliceNo=8", false}, // one "=" in a path turns the count odd
        {"fileIn=/s/a.wav|", true},     // an empty state after the file
        {"fileIn=/s/a.wav||sliceNo=8", true}, // runs of separators give no pieces
        {"justtext", false},
        {"a=|b=c", false},              // an empty value shifts the pairs
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMachineStateText(c.text), c.valid) << c.text;
}

TEST(PresetStateText, DownloadAnswers)
{
    const wxString dir = "/opt/vranker/samples/";
    // Commas separate the fields, and the sample is cut down to the name after its last slash or
    // backslash. An empty state counts only if another comma follows: "a.wav,," passes, "a.wav,"
    // has too few fields. The name "a.wav|sliceNo=32" would keep the count of pieces even, so that
    // count alone cannot reject it.
    struct Case {
        const char* answer;
        AnswerFault fault;
        const char* state;
    } cases[] = {
        {"Amen_Break.wav,sliceNo=8|mapGrid=01#", AnswerFault::None,
         "fileIn=/opt/vranker/samples/Amen_Break.wav|sliceNo=8|mapGrid=01#"},
        {"../../etc/loop.wav,sliceNo=8", AnswerFault::None, "fileIn=/opt/vranker/samples/loop.wav|sliceNo=8"},
        {"C:\\loops\\x.wav,sliceNo=8", AnswerFault::None, "fileIn=/opt/vranker/samples/x.wav|sliceNo=8"},
        {"a.wav,,ignored", AnswerFault::None, "fileIn=/opt/vranker/samples/a.wav|"},
        {"a.wav,,", AnswerFault::None, "fileIn=/opt/vranker/samples/a.wav|"},
        {"a.wav,sliceNo=8,more,fields", AnswerFault::None, "fileIn=/opt/vranker/samples/a.wav|sliceNo=8"},
        {"a.wav", AnswerFault::TooFewFields, ""},
        {"a.wav,", AnswerFault::TooFewFields, ""},
        {"", AnswerFault::TooFewFields, ""},
        {"!unknown preset", AnswerFault::TooFewFields, ""},
        {"a.wav,sliceNo", AnswerFault::NotAState, ""},
        {"a=b.wav,sliceNo=8", AnswerFault::NotAState, ""},
        {"loops/..,sliceNo=8", AnswerFault::NotAState, ""},
        {".,sliceNo=8", AnswerFault::NotAState, ""},
        {"a.wav|sliceNo=32,mapGrid=1#", AnswerFault::NotAState, ""}, // a name cannot add pairs
        {"..|x,sliceNo=8", AnswerFault::NotAState, ""},
    };
    for (const Case& c : cases) {
        wxString state = "untouched";
        EXPECT_EQ(stateFromDownload(c.answer, dir, &state), c.fault) << c.answer;
        // On a fault the caller's state must stay as it was, not become empty.
        EXPECT_EQ(state, c.fault == AnswerFault::None ? wxString(c.state) : wxString("untouched")) << c.answer;
    }
}

TEST(PresetStateText, EscapesAndTheirUndoing)
{
    EXPECT_EQ(escapeSharedState("|a=b#c|"), "_P_a_E_b_H_c_P_");
    EXPECT_EQ(unescapeSharedState("_P_a_E_b_H_c_P_"), "|a=b#c|");
    // The shared part starts at the first bar and keeps that bar, while the file pair before it is
    // dropped.
    EXPECT_EQ(sharedStateOf("fileIn=/x/a b.wav|sliceNo=8|mapGrid=01#10#"),
              "_P_sliceNo_E_8_P_mapGrid_E_01_H_10_H_");
    EXPECT_EQ(sharedStateOf("fileIn=/x/a.wav"), "");
}

TEST(PresetStateText, CuttingIntoFields)
{
    // The first 35 fields hold n / 36 characters and the last takes the rest. For 71 that is 1
    // each and 71 - 35 = 36; for 72 all fields hold 2.
    struct Case {
        size_t n;
        size_t fields;
        size_t each;
        size_t last;
    } cases[] = {
        {100, 36, 2, 30}, {3491, 36, 96, 131}, {36, 36, 1, 1}, {71, 36, 1, 36}, {72, 36, 2, 2},
    };
    for (const Case& c : cases) {
        wxString text;
        for (size_t i = 0; i < c.n; ++i)
            text += wxUniChar('a' + i % 26);
        const std::vector<wxString> fields = cutSharedState(text);
        ASSERT_EQ(fields.size(), c.fields) << c.n;
        wxString joined;
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].length(), i + 1 < fields.size() ? c.each : c.last) << c.n << " field " << i;
            joined += fields[i];
        }
        EXPECT_EQ(joined, text);
    }
    // below 36 characters: one field each and an empty one after them
    const std::vector<wxString> ten = cutSharedState("_P_abc_E_1");
    // Ten characters are too few for 36 fields, as 10 / 36 is 0, so the text gives ten single
    // characters and a closing empty field.
    ASSERT_EQ(ten.size(), 11u);
    EXPECT_EQ(ten[0], "_");
    EXPECT_EQ(ten[9], "1");
    EXPECT_EQ(ten[10], "");
}
