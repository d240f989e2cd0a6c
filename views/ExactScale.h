#pragma once
// Truncation of a product formed exactly: a size or a plot row derived from a
// decimal factor (0.95, 0.9, 1.7777777777777777, ...) must not move by one when
// the rounded double product lands on the integer just above the true value
// (0.95 * 100 is 94.99999999999999556, which a double rounds to 95).

// trunc(a * b) toward zero, with a * b taken exactly. A NaN product gives 0;
// results beyond the int range are clamped to it.
int truncatedProduct(double a, double b);
