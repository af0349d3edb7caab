#include "windows/splash/aboutwnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <array>

#include "shell/pictures.h"
#include "version.h"
#include "windows/firstframe.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ControlKind;

// clang-format off
constexpr std::array<ControlSpec, 3> controls{{
    {.name = "StaticText5", .kind = Kind::Label, .geometry = {20, 185, 272, 15}, .tabIndex = 0,
     .text = TARNIK_COPYRIGHT ". All rights reserved.", .pointSize = 10,
     .alignment = Qt::AlignLeft | Qt::AlignBottom, .textColor = qRgb(200, 0, 0)},
    {.name = "Canvas1", .kind = Kind::Canvas, .geometry = {75, 41, 150, 118}, .tabIndex = 1,
     .enabled = false, .picture = &Pictures::alphaBig2, .accessibleName = "Alpha"},
    {.name = "Timer1", .kind = Kind::Timer, .period = 1000},
}};
// clang-format on

} // namespace

AboutWnd::AboutWnd()
{
    Layout();
    CreateControls();
}

AboutWnd *AboutWnd::instance()
{
    return singleInstance<AboutWnd>();
}

void AboutWnd::Layout()
{
    applySettings({.contentSize = {300, 200},
                   .dialogFrame = true,
                   .resizable = true,
                   .minimumSize = {64, 64},
                   .maximumSize = {32000, 32000},
                   .minimizeButton = true,
                   .maximizeButton = true,
                   .background = qRgb(255, 253, 0)});
}

void AboutWnd::CreateControls()
{
    createControls(controls);
    connect(control<QTimer>(u"Timer1"_s), &QTimer::timeout, this, &AboutWnd::Timer1_Action);
}

void AboutWnd::keyPressEvent(QKeyEvent *event)
{
    if (!Event_KeyDown(event->text()))
        Window::keyPressEvent(event);
}

void AboutWnd::mousePressEvent(QMouseEvent *event)
{
    if (!Event_MouseDown(event->position().toPoint()))
        Window::mousePressEvent(event);
}

void AboutWnd::Timer1_Action()
{
    handOver();
}

bool AboutWnd::Event_KeyDown(const QString &)
{
    handOver();
    return false;
}

bool AboutWnd::Event_MouseDown(QPoint)
{
    handOver();
    return false;
}

// The timer goes on firing once a second for the whole run; only the first hand-over brings
// up the next window, so that later firings never pull it back in front of the user.
void AboutWnd::handOver()
{
    if (std::exchange(m_handedOver, true)) {
        Hide();
        return;
    }
    // The screen goes from this window's picture straight to the next window's finished one.
    const SeamlessHandOver seamless(this);
    Hide();
    emit handedOver();
}
