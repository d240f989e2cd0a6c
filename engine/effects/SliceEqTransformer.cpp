/*
 * Describes the equaliser to Csound as an orchestra file plus five named values taken from the
 * current settings; transform hands the channels to the shared stage code.
 */
#include "SliceEqTransformer.h"

#include "CsoundEffect.h"
#include "ProgramFolders.h"

void SliceEqTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformAsStage(left, right);
}

bool SliceEqTransformer::orchestraFor(CsoundEffect::Orchestra& orchestra)
{
    // Returning before orchestra is assigned leaves the caller's object as it was for mono.
    if (channels == 1)
        return false;
    orchestra = CsoundEffect::folderOrchestra(getCsdDir(), "eq.csd",
                                              {{"eq_lowgain", lowGain},
                                               {"eq_highgain", highGain},
                                               {"eq_midgain", midGain},
                                               {"eq_cutofflow", cutoffLow},
                                               {"eq_cutoffhigh", cutoffHigh}});
    return true;
}
