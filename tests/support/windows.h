#pragma once

#include <QApplication>

#include "windows/window.h"

// Deletes every window and what waits to be deleted, so that each test starts with none.
inline void removeAllWindows()
{
    destroyAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The control of that name in window. A missing one ends the run: no check on it could pass.
template<typename T> T *controlOf(const QWidget *window, const QString &name)
{
    T *control = window->findChild<T *>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

// Windows of class W that exist, open or closed but not yet deleted.
template<typename W> int windowCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<W *>(widget) != nullptr;
    return count;
}
