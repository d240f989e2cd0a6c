#include "SliceReverbTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceReverbTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels == 1)
        return;
    CsoundEffect::runFolderOrchestra(
        getCsdDir(), "freeverb.csd",
        {{"reverb_dry", dry}, {"reverb_roomsize", roomSize}, {"reverb_damp", damp}}, left, right);
}
