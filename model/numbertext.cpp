#include "model/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace model {

namespace {

// Fixed notation of any finite double fits, so the conversions below cannot run short.
using Buffer = char[std::numeric_limits<double>::max_exponent10 + 8];

std::string fixed(double value, int decimals)
{
    Buffer buffer;
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string proportionText(double value)
{
    std::string text = fixed(value, 2);
    const std::size_t zero = text.starts_with('-') ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0)
        text.erase(zero, 1);
    return text;
}

std::string resultText(double n)
{
    return std::isinf(n) ? std::string("∞") : fixed(n, 0);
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
