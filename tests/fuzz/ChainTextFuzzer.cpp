// Chain texts come from documents, presets and downloads: any text must split
// into items without a separator, and the items must survive a round trip.
#include "ChainText.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Documents are UTF-8; the configuration may hand over anything, so the
    // bytes are also taken one by one as characters.
    const wxString texts[] = {wxString::FromUTF8(bytes.data(), bytes.size()),
                              wxString(bytes.data(), wxConvISO8859_1, bytes.size())};
    const std::vector<wxString> defaults = {"reverse", "tremolo", "master filter", "fade in"};
    for (const wxString& text : texts) {
        const std::vector<wxString> items = splitChainText(text);
        for (const wxString& item : items)
            check(item.Find('#') == wxNOT_FOUND);
        check(splitChainText(chainTextOf(items)) == items);

        const std::vector<wxString> withDefaults = chainItemsFromText(text, defaults);
        check(withDefaults.size() >= items.size());
        check(withDefaults.size() <= items.size() + defaults.size());
        for (size_t i = 0; i < items.size(); ++i)
            check(withDefaults[i] == items[i]);
        for (const wxString& name : defaults) {
            bool found = false;
            for (const wxString& item : withDefaults)
                found = found || item == name;
            check(found);
        }
    }
    return 0;
}
