#include "app/tarnik.h"

#include "model/planning.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/parts.h"
#include "windows/planning/plan.h"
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

// The planning window learns what the calculator shows whenever it changes.
bool Tarnik::PlanningMenuItem_Action()
{
    PlanningWnd *const planning
        = PlanningWnd::instance([]() -> std::optional<model::planning::TestQuestion> {
              const ControlWnd *const control = openWindow<ControlWnd>();
              if (!control)
                  return std::nullopt;
              return model::planning::calculatorQuestion(control->inputs());
          });
    if (const ControlWnd *const control = openWindow<ControlWnd>()) {
        connect(control, &ControlWnd::resultChanged, planning, &PlanningWnd::calculatorChanged,
                Qt::UniqueConnection);
    }
    planning->Show();
    return true;
}

// The planning window first: closing the calculator ends the run at once, so a Cancel about
// the plan's changes must come before it to keep every window open.
bool Tarnik::FileQuit_Action()
{
    if (PlanningWnd *const planning = openWindow<PlanningWnd>()) {
        if (!planning->close())
            return false;
        PlanningWnd::keepOpenForNextRun();
    }
    closeAllWindows();
    quit();
    return true;
}

bool Tarnik::openPlanFile(const QString &path)
{
    const PlanReading reading = readPlanFile(path);
    if (!reading.plan) {
        sayCannotOpenPlan(openWindow<ControlWnd>(), path, reading.problem);
        return false;
    }
    PlanningMenuItem_Action();
    return openWindow<PlanningWnd>()->replacePlan(path, *reading.plan);
}

Tarnik &App()
{
    auto *app = qobject_cast<Tarnik *>(QCoreApplication::instance());
    if (!app)
        qFatal("The application object is not a Tarnik");
    return *app;
}
