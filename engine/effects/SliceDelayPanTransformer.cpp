/*
 * Describes a run of pandelay.csd whose two control channels carry the delays as they stand at the
 * call; with channels at 1 no orchestra is given.
 */
#include "SliceDelayPanTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceDelayPanTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformAsStage(left, right);
}

bool SliceDelayPanTransformer::orchestraFor(CsoundEffect::Orchestra& orchestra)
{
    if (channels == 1)
        return false;
    orchestra = CsoundEffect::folderOrchestra(getCsdDir(), "pandelay.csd",
                                              {{"pandelay_dch1", dch1}, {"pandelay_dch2", dch2}});
    return true;
}
