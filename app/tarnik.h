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
};

// The running application object.
Tarnik &App();
