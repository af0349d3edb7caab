#pragma once

#include <array>
#include <string_view>

// The program's file types, declared for the platforms that ask an application for its document
// types. Plans are the one type it opens and saves; the desktop entry, the shared MIME type and
// the Windows installer register the same extension and type.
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
    FileType Plan;
    FileType Text;
    FileType UntitledType;
};

// Builds the set at its first call, during start-up.
const FileTypes &InitFileTypes();
