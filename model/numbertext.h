#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers as the windows show them. A full stop separates the decimals whatever the
// user's locale, so a text always reads back as the value it was made from.
namespace model {

// Two decimals and no digit before the point below one: 0.7 gives ".70".
std::string proportionText(double value);

// A whole number in plain digits ("266"); infinity is "∞".
std::string resultText(double n);

// The number a text reads as, or nothing when it is not one.
std::optional<double> readNumber(std::string_view text);

} // namespace model
