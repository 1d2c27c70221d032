/*
 * Holds the one throw that the inline store functions share.
 */
#include "loan/rounding.h"

namespace quarlo {

void ThrowOverflow() { throw ArithmeticFailure("Overflow"); }

}  // namespace quarlo
