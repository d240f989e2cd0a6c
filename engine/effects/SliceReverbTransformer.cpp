/*
 * Sets up the freeverb.csd orchestra with the dry, room size and damping values; with one channel
 * orchestraFor returns false and leaves its argument untouched.
 */
#include "SliceReverbTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceReverbTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformAsStage(left, right);
}

bool SliceReverbTransformer::orchestraFor(CsoundEffect::Orchestra& orchestra)
{
    if (channels == 1)
        return false;
    orchestra = CsoundEffect::folderOrchestra(
        getCsdDir(), "freeverb.csd", {{"reverb_dry", dry}, {"reverb_roomsize", roomSize}, {"reverb_damp", damp}});
    return true;
}
