// Answers of the community service come from outside: the preset list, a
// downloaded preset and the texts an upload is cut from must be taken apart
// without a fault, whatever arrives.
#include "CommunityListText.h"
#include "FuzzCheck.h"
#include "PresetStateText.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The reader takes every byte as one character.
    const wxString text(bytes.data(), wxConvISO8859_1, bytes.size());

    for (const auto& record : communitylist::parseCommunityList(text)) {
        check(record.size() >= 5);
        for (const wxString& field : record)
            check(field.Find('%') == wxNOT_FOUND && field.Find(',') == wxNOT_FOUND);
        check(communitylist::ratingText(record[3], record[4]).length() >= 5);
    }
    communitylist::sortKey(text);

    wxString state = "untouched";
    const presetstate::AnswerFault fault = presetstate::stateFromDownload(text, "/samples/", &state);
    if (fault == presetstate::AnswerFault::None) {
        check(state.StartsWith("fileIn=/samples/"));
        check(presetstate::isMachineStateText(state));
        const wxString name = state.Mid(16).BeforeFirst('|');
        check(name.find_first_of("\\/:") == wxString::npos && name != "..");
    } else {
        check(state == "untouched");
    }

    const wxString escaped = presetstate::escapeSharedState(text);
    check(escaped.find_first_of("|=#") == wxString::npos);
    wxString joined;
    for (const wxString& field : presetstate::cutSharedState(escaped))
        joined += field;
    check(joined == escaped);
    return 0;
}
