#include "model/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace model {

namespace {

// Fixed notation of any finite double with up to mostDecimals decimals fits, so no conversion
// runs short.
using Buffer = char[std::numeric_limits<double>::max_exponent10 + mostDecimals + 12];

std::string fixed(double value, int decimals)
{
    Buffer buffer;
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // A value that rounds to zero reads as zero, not "-0".
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

std::string decimalText(double value, int most, int least)
{
    if (!std::isfinite(value) || least < 0 || least > most || most > mostDecimals)
        return {};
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
    if (std::isnan(n) || n == -std::numeric_limits<double>::infinity())
        return {};
    return std::isinf(n) ? std::string("∞") : fixed(n, 0);
}

std::string groupedText(std::int64_t n)
{
    std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    if (digits.size() - sign < 5)
        return digits;
    for (std::size_t end = digits.size(); end > sign + 3; end -= 3)
        digits.insert(end - 3, 1, ',');
    return digits;
}

std::optional<double> readNumber(std::string_view text)
{
    double value = 0;
    const char *const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace model
