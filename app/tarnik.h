#pragma once

#include <QApplication>

// The application object. Its commands are the Window menu's.
class Tarnik final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tarnik)
public:
    Tarnik(int &argc, char **argv);

    bool ControlMenuItem_Action();
    bool InfoMenuItem_Action();
    bool PlanningMenuItem_Action();
    // Closes the windows as their close boxes would, and ends the run unless one stays open.
    bool FileQuit_Action();

    // The plan file in the planning window; a file that cannot be opened is refused over the
    // calculator, with the reason, and no planning window opens for it.
    bool openPlanFile(const QString &path);
};

// The running application object.
Tarnik &App();
