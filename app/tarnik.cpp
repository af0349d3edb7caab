#include "app/tarnik.h"

#include "model/planning.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/planningwnd.h"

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

// The planning window starts from what the calculator shows.
bool Tarnik::PlanningMenuItem_Action()
{
    const ControlWnd *const control = openWindow<ControlWnd>();
    const model::SliderInputs inputs = control ? control->inputs() : model::startingInputs;
    PlanningWnd::instance(model::planning::calculatorQuestion(inputs))->Show();
    return true;
}

Tarnik &App()
{
    auto *app = qobject_cast<Tarnik *>(QCoreApplication::instance());
    if (!app)
        qFatal("The application object is not a Tarnik");
    return *app;
}
