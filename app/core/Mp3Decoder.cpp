#include "Mp3Decoder.h"

#include "ProgramFolders.h"
#include "TempFile.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

const char decoderName[] = "madplay";

bool isExecutable(const wxString& path)
{
    return access(path.fn_str(), X_OK) == 0 && !wxDirExists(path);
}

// Reads what the decoder wrote, so that its output goes nowhere.
void discard(wxInputStream* stream)
{
    char buffer[4096];
    while (stream && stream->CanRead()) {
        stream->Read(buffer, sizeof buffer);
        if (stream->LastRead() == 0)
            break;
    }
}

} // namespace

wxString Mp3Decoder::findDecoder()
{
    const wxString beside = getBaseDir() + "bin/" + decoderName;
    if (isExecutable(beside))
        return beside;
    // Relative PATH entries would make the decoder depend on the current folder.
    wxString path;
    if (!wxGetEnv("PATH", &path))
        return wxString();
    wxStringTokenizer folders(path, ":", wxTOKEN_STRTOK);
    while (folders.HasMoreTokens()) {
        wxString folder = folders.GetNextToken();
        if (!folder.StartsWith("/"))
            continue;
        if (!folder.EndsWith("/"))
            folder += "/";
        if (isExecutable(folder + decoderName))
            return folder + decoderName;
    }
    return wxString();
}

Mp3Decoder::Mp3Decoder(const wxString& decoderPath) : decoder(decoderPath) {}

bool Mp3Decoder::isMp3Path(const std::string& path)
{
    return path.find(".mp3") != std::string::npos;
}

Mp3Decoder::Result Mp3Decoder::convert(const std::string& path) const
{
    Result result{path, wxString(), wxString()};
    if (!isMp3Path(path))
        return result;
    result.message = FAILED_MESSAGE;
    if (decoder.empty())
        return result;

    TempFile output(wxEmptyString, wxEmptyString);
    if (output.getName().empty())
        return result;
    output.setKeep(true);
    result.tempFile = output.getName();

    // wxExecute needs an application object; a program without one (a tool,
    // a test) gets the base library's for the call.
    std::unique_ptr<wxInitializer> base;
    if (!wxAppConsole::GetInstance())
        base = std::make_unique<wxInitializer>();

    const std::string program(decoder.fn_str());
    const std::string target = "wave:" + output.getNameNarrow();
    // A relative path starting with "-" would be read as an option.
    const std::string input = path[0] == '-' ? "./" + path : path;
    const char* const argv[] = {program.c_str(), "-o", target.c_str(), input.c_str(), nullptr};
    // The failure is the caller's to show, in the status bar, not a log window's.
    wxLogNull quiet;
    wxProcess process;
    process.Redirect();
    const long exitCode = wxExecute(argv, wxEXEC_BLOCK, &process);
    discard(process.GetInputStream());
    discard(process.GetErrorStream());

    if (exitCode == 0) {
        result.path = output.getNameNarrow();
        result.message.clear();
    }
    return result;
}
