/*
 * Takes the shortest digits and the decimal exponent of a float from std::to_chars and lays them
 * out again by hand.
 */
#include "game/idle/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Zelk::General {

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // signbit also catches negative zero, which comes out as "-0".
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0.0f) return out + "0";

    // The shortest round-trip digits, as d.ddde±x.
    char buffer[48];
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string text(buffer, written.ptr);
    auto e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int count = static_cast<int>(digits.size());

    // 12345678 has 8 digits and exponent 7, below max(8, 7), so it stays plain; 1e7 has one digit,
    // reaches the limit of 7 and becomes "1E+07".
    if (exponent < -4 || exponent >= std::max(count, 7)) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        return out + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    // 0.05 has exponent -2, so one zero goes before the 5.
    if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // 120 has digits "12" and exponent 2, so one zero is appended.
    if (exponent + 1 >= count)
        return out + digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    return out + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

}  // namespace Zelk::General
