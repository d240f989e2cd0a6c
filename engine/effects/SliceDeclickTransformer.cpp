#include "SliceDeclickTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceDeclickTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels == 1)
        return;
    CsoundEffect::runFolderOrchestra(getCsdDir(), "declick.csd", {}, left, right);
}
