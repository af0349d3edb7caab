#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the windows show them. A full stop separates the decimals whatever the
// user's locale, so a text always reads back as the value it was made from.
namespace model {

// Rounded to at most `most` decimals, trailing zeros dropped down to `least`: 12.5 gives
// "12.5" and 95.0 gives "95" with (3, 0).
std::string decimalText(double value, int most, int least);

// No digit before the point below one, two decimals, and up to `most` where the value has
// them: 0.7 gives ".70"; with most 4, 0.725 gives ".725" and 0.0001 ".0001".
std::string proportionText(double value, int most = 2);

// A whole number in plain digits ("266"); infinity is "∞".
std::string resultText(double n);

// A whole number with its thousands set apart by commas: "10,000,000".
std::string groupedText(std::int64_t n);

// The number a text reads as, or nothing when it is not one.
std::optional<double> readNumber(std::string_view text);

} // namespace model
