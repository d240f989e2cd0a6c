#include "SliceDelayPanTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceDelayPanTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels == 1)
        return;
    CsoundEffect::runFolderOrchestra(getCsdDir(), "pandelay.csd",
                                     {{"pandelay_dch1", dch1}, {"pandelay_dch2", dch2}}, left, right);
}
