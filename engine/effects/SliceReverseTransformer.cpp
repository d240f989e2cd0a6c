#include "SliceReverseTransformer.h"

#include <algorithm>

void SliceReverseTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (left)
        std::reverse(left->begin(), left->end());
    if (right)
        std::reverse(right->begin(), right->end());
}
