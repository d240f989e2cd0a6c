#include "SliceAuxTransformer.h"

#include "CsoundEffect.h"

void SliceAuxTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformAsStage(left, right);
}

bool SliceAuxTransformer::orchestraFor(CsoundEffect::Orchestra& orchestra)
{
    if (channels != 2)
        return false;
    // The path keeps its escaped form, so a later call builds the same command line.
    csdPath = CsoundEffect::escapeBlanks(csdPath);
    orchestra = {CsoundEffect::auxCommandLine(csdPath), {}, "!SliceAuxTransformer::transform()"};
    return true;
}
