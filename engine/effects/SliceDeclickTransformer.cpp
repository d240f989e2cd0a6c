/*
 * Describes a run of declick.csd without control channels; a channels value of 1 is turned down
 * before the orchestra is filled in.
 */
#include "SliceDeclickTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceDeclickTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformAsStage(left, right);
}

bool SliceDeclickTransformer::orchestraFor(CsoundEffect::Orchestra& orchestra)
{
    if (channels == 1)
        return false;
    orchestra = CsoundEffect::folderOrchestra(getCsdDir(), "declick.csd", {});
    return true;
}
