#pragma once

#include <string>
#include <string_view>

namespace model {

// A field of a CSV table as RFC 4180 has it: quoted where it holds a comma, a quote or a line
// break, its quotes doubled.
inline std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += c;
    }
    return quoted + '"';
}

} // namespace model
