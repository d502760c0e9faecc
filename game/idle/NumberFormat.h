#pragma once

#include <string>

namespace Zelk::General {

// A number in the general form that designers and saved names know: the shortest digits that read
// back as the same float, written plainly ("0.4", "120", "12345678"), or in exponent form with a
// signed two-digit exponent ("1E-05", "1E+07", "1.5E+09") when the exponent is -5 or lower, or when
// it is 7 or more and not less than the number of digits.
std::string FormatGeneral(float value);

}  // namespace Zelk::General
