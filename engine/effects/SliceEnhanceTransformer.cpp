/*
 * Names the Csound orchestra that does the enhancing, without parameters, and declines a mono loop
 * by returning false before orchestra is touched.
 */
#include "SliceEnhanceTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceEnhanceTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformAsStage(left, right);
}

bool SliceEnhanceTransformer::orchestraFor(CsoundEffect::Orchestra& orchestra)
{
    if (channels == 1)
        return false;
    orchestra = CsoundEffect::folderOrchestra(getCsdDir(), "enhance.csd", {});
    return true;
}
