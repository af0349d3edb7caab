/*
 * Builds the constant file type table, taking the plan's entries from the model.
 */
#include "app/filetypes.h"

#include "model/planfiles.h"

const FileTypes &InitFileTypes()
{
    namespace pf = model::planfiles;
    // Fields not named stay empty or false.
    static const FileTypes types{
        .Plan = {.Name = pf::typeName, .Extensions = pf::extension, .MimeType = pf::mimeType},
        .Text = {.Name = "text", .MacType = "TEXT", .MacCreator = "R*ch", .Imported = true},
        .UntitledType = {.Imported = true},
    };
    return types;
}
