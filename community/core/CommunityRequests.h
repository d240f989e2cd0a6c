#pragma once
// The requests to the community preset service: one HTTP GET each of an
// endpoint address (CommunityEndpoints) and a query whose values are
// percent-encoded. Every request blocks its caller; GUI thread only.
//
// An answer of the rating, the upload and the new-user request that begins
// with "!" is a refusal; for rating and upload its rest is the error text.
#include <wx/string.h>

// Text of a download answer that arrived but is no machine state.
extern const char* const INVALID_DOWNLOAD_MESSAGE;

// list is cleared and receives the community list text as it arrived.
bool fetchPresetList(wxString* list);

// rating is 1 to 5. On failure error holds the URL reader's text or the
// service's refusal.
bool ratePreset(int rating, const wxString& title, const wxString& user, const wxString& passcode,
                wxString* error);

// state receives "fileIn=", the samples folder and the sample file name, "|"
// and the preset's state; it is untouched on failure. An answer that is no
// machine state fails with INVALID_DOWNLOAD_MESSAGE in error (when given);
// a request that was not read, or an answer without two fields, leaves it empty.
bool downloadPreset(const wxString& title, const wxString& author, wxString* state,
                    wxString* error = nullptr);

// Why a machine state cannot be shared (it holds no "|", or its escaped form
// is too long for the upload's fields); empty when it can.
wxString shareRefusal(const wxString& machineState);

// Sends the state without its input file, as 36 escaped fields, with the
// file name of samplePath. A state that shareRefusal refuses is not sent,
// and error gets the refusal.
bool uploadPreset(const wxString& title, const wxString& samplePath, const wxString& state,
                  const wxString& author, const wxString& passcode, wxString* error);

enum class NewUserAnswer { Accepted, NameTaken, NotRead };
// Registers user with email; NotRead leaves the URL reader's text in error.
NewUserAnswer registerNewUser(const wxString& email, const wxString& user, wxString* error);

// Asks the service to send user a passcode; the answer is not looked at.
// False when the request could not be made or was not answered with success.
bool sendPasscodeRequest(const wxString& email, const wxString& user);
