#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the windows show them. A full stop separates the decimals whatever the
// user's locale, so a text always reads back as the value it was made from. A value or a
// number of decimals outside a function's limits gives the empty text, which readNumber()
// reads as no number: nothing here throws, and no text reads "nan" or "inf".
namespace model {

// The most decimals any text here writes.
inline constexpr int mostDecimals = 20;

// Rounded to at most `most` decimals, trailing zeros dropped down to `least`: 12.5 gives
// "12.5" and 95.0 gives "95" with (3, 0). Takes a finite value and 0 <= least <= most <=
// mostDecimals.
std::string decimalText(double value, int most, int least);

// No digit before the point below one, two decimals, and up to `most` where the value has
// them: 0.7 gives ".70"; with most 4, 0.725 gives ".725" and 0.0001 ".0001". Takes a finite
// value and 2 <= most <= mostDecimals.
std::string proportionText(double value, int most = 2);

// The calculator's result: a whole number in plain digits ("266"), positive infinity as "∞".
// Takes any finite value, rounded to a whole number, or positive infinity.
std::string resultText(double n);

// A whole number, its thousands set apart by commas from 10,000 on: "9999", "10,000,000".
// Takes any value.
std::string groupedText(std::int64_t n);

// The finite number a text reads as, or nothing when it is not one. Takes any text.
std::optional<double> readNumber(std::string_view text);

} // namespace model
