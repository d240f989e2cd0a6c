/*
 * Converts machine-state text between the program's form, pairs of "key=value" joined by "|", and
 * the forms the service carries. A download is split at commas, reduced to a plain file name and
 * checked as a whole before it is handed on. An upload goes through sharedStateOf and then
 * cutSharedState.
 */
#include "PresetStateText.h"

namespace presetstate {

std::vector<wxString> statePieces(const wxString& text)
{
    std::vector<wxString> pieces;
    wxString current;
    for (wxUniChar c : text) {
        if (c == '|' || c == '=') {
            // Since empty pieces vanish, a key without a value shows as an odd count: "a=|b=c"
            // gives three pieces and is refused by isMachineStateText.
            if (!current.empty())
                pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        pieces.push_back(current);
    return pieces;
}

bool isMachineStateText(const wxString& text)
{
    return !text.empty() && statePieces(text).size() % 2 == 0;
}

std::vector<wxString> answerFields(const wxString& answer)
{
    std::vector<wxString> fields;
    if (answer.empty())
        return fields;
    wxString current;
    for (wxUniChar c : answer) {
        if (c == ',') {
            fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        fields.push_back(current);
    return fields;
}

AnswerFault stateFromDownload(const wxString& answer, const wxString& samplesDir, wxString* state)
{
    const std::vector<wxString> fields = answerFields(answer);
    if (fields.size() < 2)
        return AnswerFault::TooFewFields;
    wxString name = fields[0];
    // Both slashes and the colon count on every platform, so "C:\kits\kick.wav" and
    // "kits/kick.wav" both become "kick.wav".
    const size_t cut = name.find_last_of("\\/:");
    if (cut != wxString::npos)
        name = name.substr(cut + 1);
    // A name that is no file in the samples folder, or that would split into
    // pairs of its own.
    if (name == "." || name == ".." || name.find_first_of("|=") != wxString::npos)
        return AnswerFault::NotAState;
    // No separator is put between folder and name, so samplesDir must end with one.
    const wxString result = "fileIn=" + samplesDir + name + "|" + fields[1];
    if (!isMachineStateText(result))
        return AnswerFault::NotAState;
    *state = result;
    return AnswerFault::None;
}

wxString escapeSharedState(const wxString& text)
{
    wxString out = text;
    out.Replace("|", "_P_");
    out.Replace("=", "_E_");
    out.Replace("#", "_H_");
    return out;
}

wxString unescapeSharedState(const wxString& text)
{
    wxString out = text;
    out.Replace("_H_", "#");
    out.Replace("_E_", "=");
    out.Replace("_P_", "|");
    return out;
}

wxString sharedStateOf(const wxString& machineState)
{
    // The first "|" ends the leading input file pair and is itself kept: "fileIn=a.wav|k=3" is
    // shared as "_P_k_E_3".
    const size_t bar = machineState.find('|');
    if (bar == wxString::npos)
        return wxString();
    return escapeSharedState(machineState.substr(bar));
}

std::vector<wxString> cutSharedState(const wxString& escaped)
{
    std::vector<wxString> fields;
    const size_t n = escaped.length();
    // Below 36 characters the division further down would give fields of length zero. Three
    // characters give three fields and an empty fourth.
    if (n < static_cast<size_t>(SHARED_STATE_FIELDS)) {
        for (size_t i = 0; i < n; ++i)
            fields.push_back(escaped.substr(i, 1));
        fields.push_back(wxString());
        return fields;
    }
    // With 100 characters c is 2: 35 fields of 2, then a last one of 30. A cut may fall inside an
    // escape such as "_P_", so the fields can be unescaped only after joining them in order.
    const size_t c = n / SHARED_STATE_FIELDS;
    for (int i = 0; i < SHARED_STATE_FIELDS - 1; ++i)
        fields.push_back(escaped.substr(i * c, c));
    fields.push_back(escaped.substr((SHARED_STATE_FIELDS - 1) * c));
    return fields;
}

} // namespace presetstate
