#include "windows/toplevel.h"

#include <QEvent>
#include <QList>

TopLevelWindow::TopLevelWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void TopLevelWindow::Show()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TopLevelWindow::Hide()
{
    hide();
}

bool TopLevelWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Close && event->isAccepted())
        m_closed = true;
    return handled;
}

void destroyAllWindows()
{
    // Collected first: deleting a window deletes its menus, which are top-level widgets too.
    QList<TopLevelWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<TopLevelWindow *>(widget))
            windows.append(window);
    }
    qDeleteAll(windows);
}
