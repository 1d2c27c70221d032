// How every number field is read: the leading number of its text.
#pragma once

#include <string_view>

namespace quarlo {

// Blanks are skipped wherever they stand; then an optional sign, digits with
// an optional decimal point, and an optional exponent (E or e, sign,
// digits). Reading stops at the first character that cannot continue the
// number, so "1,000" reads 1 and "12%" reads 12; text without a leading
// number reads 0. A number too large for a 64-bit float reads as plus or
// minus infinity, which callers that must fail on overflow test for.
double ReadLeadingNumber(std::string_view text);

}  // namespace quarlo
