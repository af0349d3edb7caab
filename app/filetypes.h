#pragma once

#include <array>
#include <string_view>

// The program's file types. It opens, saves and accepts no files, so nothing reads them;
// they are declared for the platforms that ask an application for its document types.
struct FileType
{
    std::string_view Name = {};
    std::string_view Extensions = {};
    std::string_view MacType = {};
    std::string_view MacCreator = {};
    std::string_view MimeType = {};
    std::string_view ConformsTo = {};
    bool Imported = false;
};

struct FileTypes
{
    FileType Text;
    FileType UntitledType;
};

// Builds the set at its first call, during start-up.
const FileTypes &InitFileTypes();
