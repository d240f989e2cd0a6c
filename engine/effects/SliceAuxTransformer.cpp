#include "SliceAuxTransformer.h"

#include "CsoundEffect.h"

void SliceAuxTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels != 2)
        return;
    CsoundEffect::run(CsoundEffect::auxCommandLine(csdPath), {}, "!SliceAuxTransformer::transform()",
                      left, right);
}
