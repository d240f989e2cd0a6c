/*
 * Renders a stereo signal through Csound in place, each run on an instance leased from a shared
 * pool. Control channels are set before performing, and an orchestra that cannot perform is
 * reported and its instance discarded. A chain leases and checks its stages in order, then links
 * the usable ones by sample streams, so that each reads what the one before it writes. The two
 * channels are split again from the last stream once the worker pool has run the stages.
 */
#include "CsoundEffect.h"

#include "CsoundPool.h"
#include "SampleStream.h"
#include "WorkerPool.h"

#include <cstdio>
#include <memory>

namespace {

// Discarding comes last, because the messages are read from the instance the lease still holds.
void reportFailure(const char* failureLine, CsoundPool::Lease& csound)
{
    std::printf("%s\n", failureLine);
    // Flushed at once, so the failure line is out before whatever printMessages writes.
    std::fflush(stdout);
    csound->printMessages();
    csound.discard();
}

// The values are set on every lease, not just after a compile, since an idle instance may have
// served a run with other settings.
CsoundPool::Lease leaseFor(const CsoundEffect::Orchestra& orchestra)
{
    CsoundPool::Lease csound = CsoundPool::shared().acquire(orchestra.commandLine);
    for (const auto& channel : orchestra.channels)
        csound->addControlChannel(channel.first, channel.second);
    return csound;
}

} // namespace

wxString CsoundEffect::escapeBlanks(const wxString& text)
{
    wxString escaped = text;
    // A folder "My Loops" becomes "My__SP__Loops". The result holds no blank, so escaping it again
    // changes nothing.
    escaped.Replace(" ", "__SP__");
    return escaped;
}

wxString CsoundEffect::folderCommandLine(const wxString& csdDir, const wxString& fileName)
{
    // Folder and file name are joined without a separator, so csdDir has to end in one; fileName
    // is not escaped and must contain no blank.
    return wxString("csound.exe ") + "-odac -idac -b 4096 -d -g " + escapeBlanks(csdDir) + fileName;
}

wxString CsoundEffect::auxCommandLine(const wxString& csdPath)
{
    return wxString("csound.exe ") + "-d -g " + escapeBlanks(csdPath);
}

CsoundEffect::Orchestra CsoundEffect::folderOrchestra(const wxString& csdDir, const wxString& fileName,
                                                      const Channels& channels)
{
    return {folderCommandLine(csdDir, fileName), channels, "!WrapCSound::perform"};
}

void CsoundEffect::run(const Orchestra& orchestra, std::vector<double>* left, std::vector<double>* right)
{
    CsoundPool::Lease csound = leaseFor(orchestra);
    if (!csound->perform(left, right))
        reportFailure(orchestra.failureLine, csound);
}

void CsoundEffect::run(const wxString& commandLine, const Channels& channels, const char* failureLine,
                       std::vector<double>* left, std::vector<double>* right)
{
    run(Orchestra{commandLine, channels, failureLine}, left, right);
}

void CsoundEffect::runFolderOrchestra(const wxString& csdDir, const wxString& fileName,
                                      const Channels& channels, std::vector<double>* left,
                                      std::vector<double>* right)
{
    run(folderOrchestra(csdDir, fileName, channels), left, right);
}

void CsoundEffect::runChain(const std::vector<Orchestra>& chain, std::vector<double>* left,
                            std::vector<double>* right, const std::atomic<char>* cancel)
{
    // Every orchestra is compiled and checked first, in chain order, so its
    // failure reads as it would if the chain ran one effect at a time; one
    // that cannot perform passes the signal on as it came.
    std::vector<CsoundPool::Lease> stages;
    for (const Orchestra& orchestra : chain) {
        CsoundPool::Lease csound = leaseFor(orchestra);
        if (csound->canPerformStereo())
            stages.push_back(std::move(csound));
        else
            reportFailure(orchestra.failureLine, csound);
    }
    if (stages.empty())
        return;
    // A single stage has no neighbour to overlap with, so it performs directly on the channels
    // without any streams.
    if (stages.size() == 1) {
        stages.front()->perform(left, right);
        return;
    }

    // An orchestra gives back at most what it was given.
    const size_t samples = 2 * left->size();
    std::vector<std::unique_ptr<SampleStream>> streams;
    // One stream more than there are stages: three stages use streams 0 to 3, stage k reading k
    // and writing k + 1, with the input in 0 and the result in 3.
    for (size_t k = 0; k <= stages.size(); ++k)
        streams.push_back(std::make_unique<SampleStream>(samples));
    streams.front()->fillInterleaved(*left, *right);
    // Stages are claimed in order, so each one's source is already running:
    // the chain moves on even when fewer threads than stages are free.
    WorkerPool::shared().run(stages.size(),
                             [&](size_t k) { stages[k]->performStream(*streams[k], *streams[k + 1], cancel); });

    SampleStream& out = *streams.back();
    const size_t n = out.upTo(out.capacity());
    // The channels take the length of what arrived, n / 2 frames, which can be less than they held
    // before.
    left->clear();
    right->clear();
    left->reserve(n / 2);
    right->reserve(n / 2);
    // Left and right alternate in the stream. The bound i + 1 < n leaves out a sample without a
    // partner: n = 5 gives two frames.
    for (size_t i = 0; i + 1 < n; i += 2) {
        left->push_back(out.data()[i]);
        right->push_back(out.data()[i + 1]);
    }
}

// The orchestra is described anew on each call, so settings changed between two transforms take
// effect.
void CsoundStage::transformAsStage(std::vector<double>* left, std::vector<double>* right)
{
    CsoundEffect::Orchestra orchestra;
    if (orchestraFor(orchestra))
        CsoundEffect::run(orchestra, left, right);
}
