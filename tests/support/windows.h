#pragma once

#include <QApplication>

#include "windows/window.h"

// Deletes every window and what waits to be deleted, so that each test starts with none.
inline void removeAllWindows()
{
    destroyAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Windows of class W that exist, open or closed but not yet deleted.
template<typename W> int windowCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<W *>(widget) != nullptr;
    return count;
}
