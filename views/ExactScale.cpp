#include "ExactScale.h"

#include <climits>
#include <cmath>

int truncatedProduct(double a, double b)
{
    const double p = a * b;
    if (std::isnan(p))
        return 0;
    if (p >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (p <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // Below 2^31 every integer is a double, so the rounded product and the exact
    // one fall on the same side of every integer except when p itself is one:
    // the rounding error (exact through fma) then says which side is true.
    const double t = std::trunc(p);
    if (t != p)
        return static_cast<int>(t);
    const double err = std::fma(a, b, -p);
    if (p > 0 && err < 0)
        return static_cast<int>(p) - 1;
    if (p < 0 && err > 0)
        return static_cast<int>(p) + 1;
    return static_cast<int>(p);
}
