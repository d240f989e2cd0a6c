// The version resource's body comes from the web: any bytes must give a
// verdict, and a verdict of "newer" or "latest" must rest on four characters.
#include "FuzzCheck.h"
#include "UpdateCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString body(bytes.data(), wxConvISO8859_1, bytes.size());
    wxString code;
    const UpdateVerdict verdict = judgeVersionBody(body, &code);
    if (verdict == UpdateVerdict::Newer || verdict == UpdateVerdict::Latest) {
        check(code.length() == 4);
        check((verdict == UpdateVerdict::Newer) == (code > PROGRAM_VERSION_CODE));
        downloadLinkLabel(code, "example.invalid");
    } else {
        check(verdict == UpdateVerdict::UnexpectedFormat);
    }
    return 0;
}
