/*
 * Drives the preset lists and chain boxes of the notebook through button clicks and list events.
 * Results are read back from list cells and controls, and from what the fixture's community, host
 * and messages have recorded. These records grow through a test, so the expected counts and
 * indices build on the steps before them and a step can't be moved or removed alone.
 */
#include "SettingsTestSupport.h"

#include "TestFiles.h"

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/slider.h>

#include <fstream>

using settingstest::BookTest;

namespace {

// Two filled stars and three hollow ones, the rating text for an average of 2.
const wxString STARS2 = wxString::FromUTF8("\u2605\u2605\u2606\u2606\u2606");

void writeFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST_F(BookTest, CommunityListRowsAndGreyForNoVotes)
{
    // Each row ends in "%" and holds name, author, sample, sum of ratings and number of votes.
    // "short,x," has too few fields and is left out, so three entries give two rows.
    book->setCommunityList("beat,ann,a.wav,4,2,%short,x,%quiet,bob,b.wav,0,0,%");
    // The text is kept as it came, with the entry that got no row.
    EXPECT_EQ(book->communityPresets, "beat,ann,a.wav,4,2,%short,x,%quiet,bob,b.wav,0,0,%");
    wxListView* list = book->communityListView;
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "beat");
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 1), "ann");
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 2), "a.wav");
    // A sum of 4 over 2 votes is an average of 2 stars.
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 3), STARS2 + " (2 votes)");
    EXPECT_EQ(SettingsBook::listCellText(list, 1, 0), "quiet");
    EXPECT_EQ(list->GetItemTextColour(1), wxColour(128, 128, 128));
    // An empty text clears the list, and the default list then fills it with three rows.
    book->setCommunityList("");
    EXPECT_EQ(list->GetItemCount(), 0);
    book->setDefaultCommunityList();
    EXPECT_EQ(list->GetItemCount(), 3);
}

TEST_F(BookTest, CommunityCommands)
{
    book->setCommunityList("beat one,ann lee,a.wav,4,2,%quiet,bob,b.wav,0,0,%");
    wxListView* list = book->communityListView;

    // Without a chosen row both commands stop at a message. The later counts of one download and
    // one rating confirm that these two clicks never got as far as the community.
    click(SettingsBook::ID_DOWNLOAD);
    click(SettingsBook::ID_RATE);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::make_pair(wxString("can't download"), wxString("please select a preset")));
    EXPECT_EQ(messages[1], std::make_pair(wxString("can't rate"), wxString("please select a preset")));

    // A list keeps selection and focus apart. Setting both lets the rating step below take the
    // selection away and still have a focused row.
    list->Select(0);
    list->Focus(0);
    // 77 differs from the reset value 20, so the control shows whether a reset took place.
    book->compressCutoff->SetValue(77);
    click(SettingsBook::ID_DOWNLOAD);
    ASSERT_EQ(community.downloads.size(), 1u);
    EXPECT_EQ(community.downloads[0], std::make_pair(wxString("beat one"), wxString("ann lee")));
    ASSERT_EQ(host.states.size(), 1u);
    EXPECT_EQ(host.states[0], std::make_pair(community.state, true));
    EXPECT_EQ(book->compressCutoff->GetValue(), 20); // reset before the state is applied

    // rating follows the focused row even when nothing is selected
    list->Select(0, false);
    // The answer to the next fetch: a rating fetches the list again, so "fresh" takes the place of
    // both old rows.
    community.list = "fresh,u,s.wav,5,1,%";
    click(SettingsBook::ID_RATE);
    ASSERT_EQ(community.rates.size(), 1u);
    EXPECT_EQ(community.rates[0], "beat one");
    EXPECT_EQ(host.author, "rated");
    EXPECT_EQ(community.fetches, 1);
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "fresh");

    community.online = false;
    list->Select(0);
    click(SettingsBook::ID_DOWNLOAD);
    click(SettingsBook::ID_REFRESH);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2], std::make_pair(wxString("can't download"), wxString("check internet connection")));
    EXPECT_EQ(messages[3], std::make_pair(wxString("can't refresh"), wxString("check internet connection")));
    // A failed refresh keeps the old row instead of emptying the list, and a failed download hands
    // no further state to the host.
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(host.states.size(), 1u);

    // an answer that is no machine state says so and changes nothing
    book->compressCutoff->SetValue(77);
    community.downloadError = "the downloaded preset is not a valid machine state";
    click(SettingsBook::ID_DOWNLOAD);
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[4], std::make_pair(wxString("can't download"), community.downloadError));
    // The controls are reset only after a usable answer; resetting earlier would leave 20 here.
    EXPECT_EQ(book->compressCutoff->GetValue(), 77);
    EXPECT_EQ(host.states.size(), 1u);
}

TEST_F(BookTest, FactoryListFromThePresetsFolder)
{
    const std::string dir = testfiles::scratchDir() + "presets/";
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The sample column is made from this path: the folder and ending go and underscores become
    // blanks, which leaves "Amen Break".
    writeFile(dir + "b_beat.vrank", "fileIn=/x/samples/Amen_Break.wav|sliceNo=8");
    writeFile(dir + "a_b.vrank", "fileIn=/x/Think_It.wav|sliceNo=4");
    // An empty preset is still listed, with an empty sample cell. The text file below gets no row
    // because of its ending.
    writeFile(dir + "a b.vrank", "");
    writeFile(dir + "notes.txt", "fileIn=/x/y.wav");
    book->fillFactoryList(dir);

    wxListView* list = book->factoryListView;
    ASSERT_EQ(list->GetItemCount(), 3);
    // Rows follow the file names, and a blank sorts before an underscore: "a b.vrank" comes first,
    // then "a_b.vrank".
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "a b");
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 1), "");
    EXPECT_EQ(SettingsBook::listCellText(list, 1, 0), "a b");
    EXPECT_EQ(SettingsBook::listCellText(list, 1, 1), "Think It");
    EXPECT_EQ(SettingsBook::listCellText(list, 2, 0), "b beat");
    EXPECT_EQ(SettingsBook::listCellText(list, 2, 1), "Amen Break");
    // Three rows but two entries, as two files are shown as "a b". The entry keeps the file of the
    // first such row.
    ASSERT_EQ(book->factoryPresetFiles.size(), 2u);
    EXPECT_EQ(book->factoryPresetFiles["a b"], dir + "a b.vrank");

    click(SettingsBook::ID_LOAD);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::make_pair(wxString("can't load"), wxString("please select a preset")));
    list->Select(2);
    click(SettingsBook::ID_LOAD);
    // Stands in for a double click on row 1 while row 2 is still selected; the row of the event
    // has to win.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, SettingsBook::ID_FACTORY_LIST);
    activated.m_itemIndex = 1;
    activated.SetEventObject(list);
    list->ProcessWindowEvent(activated);
    // The host is given row numbers, which tell the two rows named "a b" apart where their names
    // could not.
    EXPECT_EQ(host.factoryLoads, (std::vector<std::pair<int, bool>>{{2, true}, {1, true}}));

    // A folder that does not exist empties the list, so no rows of the old folder remain.
    book->fillFactoryList(dir + "missing/");
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(BookTest, ColumnClickSortsAscending)
{
    book->setCommunityList("Zed,b,x,4,1,%alpha,a,y,5,1,%Beta,c,z,0,0,%");
    wxListView* list = book->communityListView;
    // This event hides the fixture's click function for the rest of the test.
    wxListEvent click(wxEVT_LIST_COL_CLICK, SettingsBook::ID_COMMUNITY_LIST);
    click.m_col = 0;
    click.SetEventObject(list);
    list->ProcessWindowEvent(click);
    // Upper and lower case count as equal; a plain comparison of characters would put "Beta" and
    // "Zed" before "alpha".
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "alpha");
    EXPECT_EQ(SettingsBook::listCellText(list, 1, 0), "Beta");
    EXPECT_EQ(SettingsBook::listCellText(list, 2, 0), "Zed");
    EXPECT_EQ(SettingsBook::listCellText(list, 2, 1), "b"); // rows move whole

    // five stars sort before four: the filled star comes first
    click.m_col = 3;
    // The cells are compared as text. The two ratings differ at the fifth star, where the filled
    // U+2605 comes before the hollow U+2606.
    list->ProcessWindowEvent(click);
    EXPECT_EQ(SettingsBook::listCellText(list, 0, 0), "alpha");
    EXPECT_EQ(SettingsBook::listCellText(list, 1, 0), "Zed");
    EXPECT_EQ(SettingsBook::listCellText(list, 2, 0), "Beta");
}

// The grey of a row without votes moves with the row, and a row that stands
// where a grey one stood before gets the list's own colour back.
TEST_F(BookTest, SortedRowsKeepTheirOwnColours)
{
    const wxColour grey(128, 128, 128);
    // The digit in each name repeats its number of votes, so the name tells the expected colour
    // wherever a sort has put the row.
    book->setCommunityList("a0,u,s,0,0,%b1,u,s,5,1,%c0,u,s,0,0,%d2,u,s,4,2,%");
    wxListView* list = book->communityListView;
    wxListEvent click(wxEVT_LIST_COL_CLICK, SettingsBook::ID_COMMUNITY_LIST);
    click.SetEventObject(list);
    // By name the grey rows stand at 0 and 2, and changing between columns makes them move. Column
    // 1 holds "u" in each row, so that click sorts nothing but ties.
    for (int column : {3, 0, 3, 1, 0}) {
        click.m_col = column;
        list->ProcessWindowEvent(click);
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const bool noVotes = SettingsBook::listCellText(list, r, 0).EndsWith("0");
            const wxColour colour = list->GetItemTextColour(r);
            // Works both ways: a row without votes must be grey and a row with votes must not be.
            EXPECT_EQ(colour == grey, noVotes) << "column " << column << " row " << r;
            if (!noVotes) {
                EXPECT_EQ(colour, list->GetTextColour()) << "column " << column << " row " << r;
            }
        }
    }
}

TEST_F(BookTest, ChainButtonsAndTheirEnabling)
{
    ChainBox* effects = book->effectsChainBox;
    ChainBox* finishing = book->finishingChainBox;
    EXPECT_EQ(effects->GetCount(), 19u);
    EXPECT_EQ(finishing->GetCount(), 15u);
    EXPECT_EQ(finishing->GetString(14), "gate");

    // Sends the button the same kind of event that wxWidgets uses to ask for its state. The check
    // that an answer was set matters, because an event nobody handled also reads as disabled and
    // would satisfy the EXPECT_FALSE calls.
    auto enabled = [&](int id) {
        wxWindow* w = wxWindow::FindWindowById(id, book);
        wxUpdateUIEvent event(id);
        event.SetEventObject(w);
        w->ProcessWindowEvent(event);
        EXPECT_TRUE(event.GetSetEnabled()) << id;
        return event.GetEnabled();
    };
    effects->SetSelection(0);
    // Up is enabled even on the top item.
    EXPECT_TRUE(enabled(SettingsBook::ID_EFFECTS_UP));
    // Delete is disabled for the first item of the default chain and becomes enabled once its
    // clone is there.
    EXPECT_FALSE(enabled(SettingsBook::ID_EFFECTS_DELETE));
    click(SettingsBook::ID_EFFECTS_CLONE);
    EXPECT_EQ(effects->GetCount(), 20u);
    EXPECT_TRUE(enabled(SettingsBook::ID_EFFECTS_DELETE));
    // The selection still stands on one of the two equal items after the move, so the delete
    // brings the count back from 20 to 19.
    click(SettingsBook::ID_EFFECTS_DOWN);
    click(SettingsBook::ID_EFFECTS_DELETE);
    EXPECT_EQ(effects->GetCount(), 19u);
    click(SettingsBook::ID_EFFECTS_DEFAULT);
    EXPECT_EQ(effects->GetString(1), "master filter");

    // With nothing selected there is no item to move or copy.
    finishing->SetSelection(wxNOT_FOUND);
    EXPECT_FALSE(enabled(SettingsBook::ID_FINISHING_UP));
    EXPECT_FALSE(enabled(SettingsBook::ID_FINISHING_CLONE));
    // The item at 3 has to land at 2, so "master phaser" is fourth in the default chain.
    finishing->SetSelection(3);
    click(SettingsBook::ID_FINISHING_UP);
    EXPECT_EQ(finishing->GetString(2), "master phaser");
}
