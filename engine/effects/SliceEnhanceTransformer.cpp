#include "SliceEnhanceTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceEnhanceTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels == 1)
        return;
    CsoundEffect::runFolderOrchestra(getCsdDir(), "enhance.csd", {}, left, right);
}
