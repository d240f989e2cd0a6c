#pragma once
// Helpers for the community windows under Xvfb: a recorder that replaces the
// message boxes, a driver that acts on a modal dialog from inside its event
// loop (and ends it after a while, so a test can never hang), and clicks.
#include "CommunityGui.h"
#include "CommunityServerFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace communitytest {

struct Message {
    wxWindow* parent;
    wxString caption;
    wxString text;
};

class MessageRecorder {
public:
    MessageRecorder()
    {
        previous = setCommunityMessageHandler([this](wxWindow* parent, const wxString& caption,
                                                     const wxString& text) {
            messages.push_back({parent, caption, text});
        });
    }
    ~MessageRecorder() { setCommunityMessageHandler(previous); }
    std::pair<wxString, wxString> last() const
    {
        return messages.empty() ? std::make_pair(wxString(), wxString())
                                : std::make_pair(messages.back().caption, messages.back().text);
    }
    std::vector<Message> messages;

private:
    CommunityMessageHandler previous;
};

// Runs action on the first modal dialog of type D that shows up while the
// driver lives. A dialog still modal after the action, or ten seconds
// without one, ends with wxID_ABORT and fails the test.
template <typename D>
class ModalDriver : public wxTimer {
public:
    explicit ModalDriver(std::function<void(D&)> act) : action(std::move(act))
    {
        started = std::chrono::steady_clock::now();
        Start(20);
    }
    ~ModalDriver() override { Stop(); }
    bool ran = false;

    void Notify() override
    {
        for (wxWindow* w : wxTopLevelWindows) {
            D* dialog = dynamic_cast<D*>(w);
            if (!dialog || !dialog->IsModal() || ran)
                continue;
            ran = true;
            Stop();
            action(*dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the dialog stayed open after the test's action";
                dialog->EndModal(wxID_ABORT);
            }
            return;
        }
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) {
            Stop();
            ADD_FAILURE() << "no modal dialog of the expected kind";
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_ABORT);
        }
    }

private:
    std::function<void(D&)> action;
    std::chrono::steady_clock::time_point started;
};

inline void click(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

inline void pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// The focusable controls of a window in creation order, children of boxes included.
inline void focusOrder(wxWindow* window, std::vector<wxWindow*>* out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->AcceptsFocus())
            out->push_back(child);
        focusOrder(child, out);
    }
}

// A test with its own server, a shown parent frame for the dialog D under
// test, and the message boxes recorded.
template <typename D>
class DialogTest : public CommunityServerTest {
protected:
    void SetUp() override
    {
        CommunityServerTest::SetUp();
        parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(0, 0), wxSize(400, 300));
        parent->Show();
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        parent->Destroy();
        pump(2);
        CommunityServerTest::TearDown();
    }
    void showDialog(D* made)
    {
        dialog = made;
        dialog->Show();
    }

    MessageRecorder recorder;
    wxFrame* parent = nullptr;
    D* dialog = nullptr;
};

} // namespace communitytest
