#include "model/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace model {

namespace {

// Fixed notation of any finite double with up to 20 decimals fits, so no conversion runs short.
using Buffer = char[std::numeric_limits<double>::max_exponent10 + 32];

std::string fixed(double value, int decimals)
{
    Buffer buffer;
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string decimalText(double value, int most, int least)
{
    std::string text = fixed(value, most);
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.erase(std::max(text.find_last_not_of('0'), point + std::size_t(least)) + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string proportionText(double value, int most)
{
    std::string text = decimalText(value, most, 2);
    const std::size_t zero = text.starts_with('-') ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0)
        text.erase(zero, 1);
    return text;
}

std::string resultText(double n)
{
    return std::isinf(n) ? std::string("∞") : fixed(n, 0);
}

std::string groupedText(std::int64_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t end = digits.size(); end > 3; end -= 3)
        digits.insert(end - 3, 1, ',');
    return digits;
}

std::optional<double> readNumber(std::string_view text)
{
    double value = 0;
    const char *const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace model
