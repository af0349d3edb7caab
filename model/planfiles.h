#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Plan files as the desktop finds them on disk: which it reads, and its words about them.
namespace model::planfiles {

// The extension without its dot, the MIME type and the type's name, for the file dialogs and
// the desktop's file associations.
inline constexpr std::string_view extension = "tarnikplan";
inline constexpr std::string_view mimeType = "application/x-tarnikplan";
inline constexpr std::string_view typeName = "Tarnik plan";

// A plan takes a few kilobytes: a larger file is no plan, and reading it would only cost memory.
// A refusal calls a plan file so.
inline constexpr std::int64_t largestPlan = 1024 * 1024;
inline constexpr std::string_view planWords = "a plan";

// What a path names, as the file system says before anything is read.
enum class Kind { Regular, Folder, Pipe, Device, Other };

// Why a file of that kind and size in bytes is not read as a plan, or empty when it may be.
std::string refusal(Kind kind, std::int64_t size);
// The same for a file that may hold at most `largest` bytes, `what` naming it: "a plan".
std::string refusal(Kind kind, std::int64_t size, std::int64_t largest, std::string_view what);

// Text that came from a file as a message quotes it: at most this many characters.
inline constexpr std::size_t longestQuoted = 200;
// Cut at a whole character, with an ellipsis where it was cut. Takes UTF-8.
std::string quoted(std::string_view text);

// Why a plan cannot be opened, with the file's path.
std::string cannotOpen(std::string_view path, std::string_view problem);

// The Plan menu lists the plans last opened or saved, the newest first.
inline constexpr std::size_t recentPlans = 8;
inline constexpr std::string_view recentPlansCaption = "Recent Plans";
// The list with the path at its top, once, and at most recentPlans long.
std::vector<std::string> withRecent(std::vector<std::string> recent, const std::string &path);
// A recent plan that is no longer there, with its path; it is taken off the list.
std::string goneFromRecent(std::string_view path);

// The settings file could not be written, with its path.
std::string settingsUnwritten(std::string_view path);

} // namespace model::planfiles
