#include "CsoundEffect.h"

#include "WrapCSound.h"

#include <cstdio>

wxString CsoundEffect::escapeBlanks(const wxString& text)
{
    wxString escaped = text;
    escaped.Replace(" ", "__SP__");
    return escaped;
}

wxString CsoundEffect::folderCommandLine(const wxString& csdDir, const wxString& fileName)
{
    return wxString("csound.exe ") + "-odac -idac -b 4096 -d -g " + escapeBlanks(csdDir) + fileName;
}

wxString CsoundEffect::auxCommandLine(const wxString& csdPath)
{
    return wxString("csound.exe ") + "-d -g " + escapeBlanks(csdPath);
}

void CsoundEffect::run(const wxString& commandLine, const Channels& channels, const char* failureLine,
                       std::vector<double>* left, std::vector<double>* right)
{
    WrapCSound csound(commandLine);
    for (const auto& channel : channels)
        csound.addControlChannel(channel.first, channel.second);
    if (!csound.perform(left, right)) {
        std::printf("%s\n", failureLine);
        std::fflush(stdout);
        csound.printMessages();
    }
}

void CsoundEffect::runFolderOrchestra(const wxString& csdDir, const wxString& fileName,
                                      const Channels& channels, std::vector<double>* left,
                                      std::vector<double>* right)
{
    run(folderCommandLine(csdDir, fileName), channels, "!WrapCSound::perform", left, right);
}
