#pragma once
// The machine-state text as the community service carries it: the check that
// a text is a machine state at all, the download answer, and the upload's
// escapes and cutting into query fields. Plain text functions, reachable by
// a fuzzer.
#include <wx/string.h>

#include <vector>

namespace presetstate {

// The longest escaped state the upload carries: 36 fields of at most 96
// characters, the last one taking up to 35 more.
constexpr size_t MAX_SHARED_STATE = 3491;
constexpr int SHARED_STATE_FIELDS = 36;

// The pieces of a machine-state text split at every "|" and "=", runs of
// separators giving no empty pieces.
std::vector<wxString> statePieces(const wxString& text);

// Whether the main window's reader takes the text: not empty, and an even
// number of pieces, so that every key has its value.
bool isMachineStateText(const wxString& text);

// The fields of a download answer split at ",": an empty field between two
// commas counts, an empty field after a final comma does not.
std::vector<wxString> answerFields(const wxString& answer);

// Why a download answer cannot be applied.
enum class AnswerFault { None, TooFewFields, NotAState };

// From a download answer ("sample file name,state without its input file")
// the machine state to apply: "fileIn=", samplesDir, the plain file name
// (folders dropped), "|" and the state. state is untouched unless None.
// A name that leaves the samples folder ("." or ".."), a name holding "|" or
// "=", or a result that is no machine state is NotAState.
AnswerFault stateFromDownload(const wxString& answer, const wxString& samplesDir, wxString* state);

// The upload's escapes, in this order: "|" to "_P_", "=" to "_E_", "#" to "_H_".
wxString escapeSharedState(const wxString& text);
// What the service does before it hands a preset back.
wxString unescapeSharedState(const wxString& text);

// The part of a machine state that is shared, escaped: from its first "|" to
// the end. Empty when the state holds no "|".
wxString sharedStateOf(const wxString& machineState);

// The escaped state cut into the upload's fields: with n characters and
// c = n / 36, at least 36 characters give 35 fields of c and a last one of the
// rest; fewer give one field per character and one empty field after them.
std::vector<wxString> cutSharedState(const wxString& escaped);

} // namespace presetstate
