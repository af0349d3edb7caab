#include "windows/info/infownd.h"

#include <array>

#include "windows/info/infotext.h"

namespace {

// clang-format off
constexpr std::array<ControlSpec, 1> controls{{
    {.name = "EditField1", .kind = ControlKind::TextArea, .geometry = {-1, -1, 452, 375},
     .tabIndex = 0, .tabStop = true, .text = infoText, .accessibleName = "About the calculation"},
}};
// clang-format on

} // namespace

InfoWnd::InfoWnd()
{
    Layout();
    CreateControls();
}

InfoWnd *InfoWnd::instance()
{
    return singleInstance<InfoWnd>();
}

void InfoWnd::Layout()
{
    applySettings({.contentSize = {450, 375}, .title = "Info", .centred = true, .menuBar = true});
}

void InfoWnd::CreateControls()
{
    createControls(controls);
}

void InfoWnd::Event_Open()
{
    instance()->Show();
}
