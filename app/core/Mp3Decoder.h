#pragma once
// Imports MP3 loops: a path holding ".mp3" (in that case, anywhere) is
// decoded by an external decoder, madplay, into a WAV file in the run's
// private temporary folder, and the audio reader then reads that file.
//
// The decoder runs with an argument vector, "madplay -o wave:OUT IN", and
// no shell: no path can change what the command does. It blocks without an
// event loop until the decoder ends; exit code 0 means the WAV was written.
#include <wx/string.h>

#include <string>

class Mp3Decoder {
public:
    // Not translated.
    static constexpr const char* FAILED_MESSAGE = "mp3 to wav conversion failed";

    struct Result {
        // What the reader opens: the decoded file on success, else the path given.
        std::string path;
        // The temporary file made for the decoder's output, empty when none
        // was made; the caller lists it for removal when it closes.
        wxString tempFile;
        // FAILED_MESSAGE when an MP3 path could not be decoded, else empty.
        wxString message;
    };

    // The decoder the program uses: "madplay" in the program's "bin" folder,
    // else the first executable "madplay" in an absolute folder of PATH;
    // empty when there is none.
    static wxString findDecoder();

    // decoderPath: the program to run; empty stands for a missing decoder.
    explicit Mp3Decoder(const wxString& decoderPath = findDecoder());

    static bool isMp3Path(const std::string& path);

    // path is UTF-8. Paths without ".mp3" come back unchanged with no message.
    // Call it on the main thread (the GUI thread in the program).
    Result convert(const std::string& path) const;

private:
    wxString decoder;
};
