#include "windows/toplevel.h"

#include <QEvent>
#include <QList>
#include <QMenuBar>
#include <QShortcut>

#include "shell/menu.h"

TopLevelWindow::TopLevelWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QMenuBar *TopLevelWindow::useSharedMenuBar()
{
    QMenuBar *const bar = Menu::instance().createMenuBar(this);
    setMenuBar(bar);
    // The menus take no access keys, so F10 opens them, as on most desktops.
    auto *openMenus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenus, &QShortcut::activated, bar,
            [bar] { bar->setActiveAction(bar->actions().constFirst()); });
    return bar;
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
