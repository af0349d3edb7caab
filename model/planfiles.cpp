/*
 * Words the messages about plan files and orders the recent list from its arguments alone, without
 * touching the disk or keeping state. An empty refusal means the file may be read. A problem's
 * text is shortened by quoted() before it enters a message, while paths go in whole.
 */
#include "model/planfiles.h"

#include "model/numbertext.h"

namespace model::planfiles {

std::string refusal(Kind kind, std::int64_t size)
{
    return refusal(kind, size, largestPlan, planWords);
}

std::string refusal(Kind kind, std::int64_t size, std::int64_t largest, std::string_view what)
{
    switch (kind) {
    case Kind::Regular:
        // Size matters for this kind alone, and the limit itself passes: 1,048,576 bytes may be a
        // plan, one more may not.
        if (size <= largest)
            return {};
        return "it holds " + groupedText(size) + " bytes, more than " + std::string(what)
            + " can (at most " + groupedText(largest) + ")";
    case Kind::Folder:
        return "it is a folder, not a file";
    case Kind::Pipe:
        return "it is a pipe, not a file, and reading it would wait for whatever writes to it";
    case Kind::Device:
        return "it is a device, not a file";
    case Kind::Other:
        break;
    }
    return "it is not an ordinary file";
}

std::string quoted(std::string_view text)
{
    // A byte that does not continue a character starts one; the ellipsis takes the last place.
    std::size_t characters = 0;
    std::size_t cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Notes where the 200th character starts, but cuts only if a 201st follows: 200 come back
        // whole, 201 become 199 and the ellipsis.
        if (++characters == longestQuoted)
            cut = i;
        else if (characters > longestQuoted)
            return std::string(text.substr(0, cut)) + "…";
    }
    return std::string(text);
}

std::string cannotOpen(std::string_view path, std::string_view problem)
{
    std::string reason = quoted(problem);
    // Tested after the cut, so a shortened reason still gets its full stop.
    if (!reason.ends_with('.'))
        reason += '.';
    return "Tarnik cannot open the plan " + std::string(path) + ": " + reason;
}

std::vector<std::string> withRecent(std::vector<std::string> recent, const std::string &path)
{
    // Erasing before the insertion moves a listed path up, so reopening one from a full list drops
    // no other.
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > recentPlans)
        recent.resize(recentPlans);
    return recent;
}

std::string goneFromRecent(std::string_view path)
{
    return "Tarnik cannot open the plan " + std::string(path)
        + ": it is no longer there. It is taken off the recent plans.";
}

std::string settingsUnwritten(std::string_view path)
{
    return "Tarnik cannot write its settings to " + std::string(path)
        + ", so the plan will not be kept for the next time. Save it as a file to keep it.";
}

} // namespace model::planfiles
