#include "app/filetypes.h"

const FileTypes &InitFileTypes()
{
    static const FileTypes types{
        .Text = {.Name = "text", .MacType = "TEXT", .MacCreator = "R*ch", .Imported = true},
        .UntitledType = {.Imported = true},
    };
    return types;
}
