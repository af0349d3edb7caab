#include "windows/planning/backgroundjob.h"

#include <QCoreApplication>

// A child of the application, so that its threads end with the application rather than at the
// program's exit.
QThreadPool *jobPool(const QString &name)
{
    QCoreApplication *const application = QCoreApplication::instance();
    if (auto *pool = application->findChild<QThreadPool *>(name, Qt::FindDirectChildrenOnly))
        return pool;
    auto *pool = new QThreadPool(application);
    pool->setObjectName(name);
    return pool;
}
