#include "model/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <version>

// Where the library has no floating-point charconv (the web build's), the C library converts,
// which gives the same texts because that build runs in the C locale.
#if defined(__cpp_lib_to_chars) && !defined(TARNIK_NUMBERTEXT_PORTABLE)
#define TARNIK_NUMBERTEXT_CHARCONV 1
#include <charconv>
#include <system_error>
#else
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace model {

namespace {

// Fixed notation of any finite double with up to mostDecimals decimals fits, so no conversion
// runs short.
using Buffer = char[std::numeric_limits<double>::max_exponent10 + mostDecimals + 12];

std::string fixed(double value, int decimals)
{
    Buffer buffer;
#ifdef TARNIK_NUMBERTEXT_CHARCONV
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer, std::size_t(std::clamp(length, 0, int(sizeof buffer) - 1)));
#endif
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
#ifdef TARNIK_NUMBERTEXT_CHARCONV
    const char *const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
#else
    // strtod takes more than from_chars: leading spaces, a '+', hexadecimal, "inf" and "nan".
    // Its own letters and signs are refused before it reads, so only decimal text reaches it.
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    const auto decimal = [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    };
    if (text.size() <= digits || !decimal(text[digits])
        || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text); // strtod needs the terminating null
    char *stop = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &stop);
    // Out of range, as from_chars has it: too large, or so small it reads as zero.
    const bool outOfRange = errno == ERANGE && (value == 0 || std::isinf(value));
    if (stop != copy.c_str() + copy.size() || outOfRange || !std::isfinite(value))
        return std::nullopt;
#endif
    return value;
}

} // namespace model
