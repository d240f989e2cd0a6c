#include "SliceAuxTransformer.h"

#include "CsoundEffect.h"

void SliceAuxTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels != 2)
        return;
    // The path keeps its escaped form, so a later call builds the same command line.
    csdPath = CsoundEffect::escapeBlanks(csdPath);
    CsoundEffect::run(CsoundEffect::auxCommandLine(csdPath), {}, "!SliceAuxTransformer::transform()",
                      left, right);
}
