/*
 * Exercises a list box whose items come from a '#'-terminated text completed by default names. The
 * fixture creates a frame for each test and makes it the parent of each box, so destroying the
 * frame also ends the boxes. Tests load a list by text or defaults, pick an index, run an edit,
 * then compare the whole item order and the selected index, since edits act on the current
 * selection. Reading the items back through a helper keeps these comparisons independent of how
 * the box stores them.
 */
#include "ChainBox.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>


namespace {

using Items = std::vector<wxString>;

class ChainBoxTest : public ::testing::Test {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "chain"); }
    void TearDown() override { viewtest::destroyNow(frame); }

    ChainBox* make(const Items& defaults) { return new ChainBox(frame, wxID_ANY, defaults); }

    static Items items(const ChainBox* box)
    {
        Items out;
        box->getItems(out);
        return out;
    }

    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(ChainBoxTest, NewListShowsDefaultsWithFirstSelected)
{
    ChainBox* box = make({"p", "q", "r"});
    EXPECT_EQ(items(box), (Items{"p", "q", "r"}));
    EXPECT_EQ(box->GetSelection(), 0);
    EXPECT_EQ(box->GetName(), "listBox");
    EXPECT_EQ(box->toText(), "p#q#r#");

    ChainBox* empty = make({});
    EXPECT_FALSE(empty->hasSelection());
    EXPECT_EQ(empty->toText(), "");
}

TEST_F(ChainBoxTest, FromTextAndRestoreDefaultsLeaveNothingSelected)
{
    ChainBox* box = make({"p", "q", "r"});
    box->fromText("r#r#s#");
    // The pieces of the text come first with their repeats; p and q follow because the text lacks
    // them, while r is already there and is not appended again.
    EXPECT_EQ(items(box), (Items{"r", "r", "s", "p", "q"}));
    EXPECT_FALSE(box->hasSelection());
    EXPECT_FALSE(box->canDelete());

    box->SetSelection(1);
    box->restoreDefaults();
    EXPECT_EQ(items(box), (Items{"p", "q", "r"}));
    EXPECT_FALSE(box->hasSelection());

    box->clearList();
    EXPECT_EQ(box->toText(), "");
    // An empty text still brings the defaults back, so an emptied list cannot stay empty across a
    // load.
    box->fromText("");
    EXPECT_EQ(items(box), (Items{"p", "q", "r"}));

    // The old content proves that getItems replaces what the caller passes in instead of appending
    // to it.
    Items out = {"stale"};
    box->getItems(out);
    EXPECT_EQ(out, (Items{"p", "q", "r"}));
}

TEST_F(ChainBoxTest, CanDeleteOnlyRepeatedNames)
{
    ChainBox* box = make({"p", "q", "r"});
    box->fromText("q#p#q#");
    box->SetSelection(1);
    EXPECT_FALSE(box->canDelete());
    box->SetSelection(0);
    EXPECT_TRUE(box->canDelete());
    box->SetSelection(2);
    EXPECT_TRUE(box->canDelete());
    // The text gave q, p, q; index 3 is the r appended from the defaults.
    box->SetSelection(3);
    EXPECT_FALSE(box->canDelete()) << "r occurs once";
    box->fromText("Q#q#");
    box->SetSelection(0);
    EXPECT_FALSE(box->canDelete()) << "comparison is case-sensitive";
}

TEST_F(ChainBoxTest, DeleteKeepsASelectionWhileItemsRemain)
{
    ChainBox* box = make({"p", "q", "r"});
    // The text already names the three defaults, so the list is exactly p, q, r, p with nothing
    // appended.
    box->fromText("p#q#r#p#");
    box->SetSelection(1);
    box->deleteSelected();
    EXPECT_EQ(items(box), (Items{"p", "r", "p"}));
    EXPECT_EQ(box->GetSelection(), 1) << "the item now at the same index";

    box->SetSelection(2);
    box->deleteSelected();
    EXPECT_EQ(items(box), (Items{"p", "r"}));
    EXPECT_EQ(box->GetSelection(), 1) << "the new last item";

    // A new list selects its first item, so the deletion needs no SetSelection call before it.
    ChainBox* single = make({"only"});
    single->deleteSelected();
    EXPECT_EQ(single->GetCount(), 0u);
    EXPECT_FALSE(single->hasSelection());
    single->deleteSelected(); // nothing selected: nothing happens
    single->cloneSelected();
    single->moveUp();
    single->moveDown();
    EXPECT_EQ(single->GetCount(), 0u);
}

TEST_F(ChainBoxTest, CloneAndMovesKeepTheEditedItemSelected)
{
    ChainBox* box = make({"p", "q", "r"});
    box->SetSelection(0);
    // Moving past either end leaves order and selection as they were; items do not wrap round.
    box->moveUp();
    EXPECT_EQ(items(box), (Items{"p", "q", "r"}));
    EXPECT_EQ(box->GetSelection(), 0);

    box->SetSelection(2);
    box->moveDown();
    EXPECT_EQ(items(box), (Items{"p", "q", "r"}));
    EXPECT_EQ(box->GetSelection(), 2);

    box->SetSelection(0);
    box->moveDown();
    EXPECT_EQ(items(box), (Items{"q", "p", "r"}));
    EXPECT_EQ(box->GetSelection(), 1);
    box->moveDown();
    EXPECT_EQ(items(box), (Items{"q", "r", "p"}));
    EXPECT_EQ(box->GetSelection(), 2);

    box->moveUp();
    EXPECT_EQ(items(box), (Items{"q", "p", "r"}));
    EXPECT_EQ(box->GetSelection(), 1);
    box->moveUp();
    EXPECT_EQ(items(box), (Items{"p", "q", "r"}));
    EXPECT_EQ(box->GetSelection(), 0);

    box->SetSelection(1);
    box->cloneSelected();
    EXPECT_EQ(items(box), (Items{"p", "q", "q", "r"}));
    // The copy goes in directly after its source and takes the selection, so cloning index 1
    // selects index 2.
    EXPECT_EQ(box->GetSelection(), 2);
    EXPECT_TRUE(box->canDelete());
    box->SetSelection(3);
    box->cloneSelected();
    EXPECT_EQ(items(box), (Items{"p", "q", "q", "r", "r"}));
    EXPECT_EQ(box->GetSelection(), 4);
    EXPECT_EQ(box->toText(), "p#q#q#r#r#");

    EXPECT_FALSE(box->IsFrozen()) << "every suspended redraw was resumed";
    // Freeze calls nest in wxWidgets: the window redraws again after as many Thaw calls. An edit
    // that thawed once too often would end this outer freeze early.
    box->Freeze();
    box->moveUp();
    box->fromText("r#");
    box->restoreDefaults();
    EXPECT_TRUE(box->IsFrozen()) << "an outer suspension stays in force";
    box->Thaw();
    EXPECT_FALSE(box->IsFrozen());
}
