#include "app/tarnik.h"

#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"

Tarnik::Tarnik(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool Tarnik::ControlMenuItem_Action()
{
    ControlWnd::instance()->Show();
    return true;
}

bool Tarnik::InfoMenuItem_Action()
{
    InfoWnd::instance()->Show();
    return true;
}

Tarnik &App()
{
    auto *app = qobject_cast<Tarnik *>(QCoreApplication::instance());
    if (!app)
        qFatal("The application object is not a Tarnik");
    return *app;
}
