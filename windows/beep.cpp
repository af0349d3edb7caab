/*
 * One beep object, built on first use, sounds first and signals afterwards.
 */
#include "windows/beep.h"

#include <QApplication>

SystemBeep &SystemBeep::instance()
{
    static SystemBeep beep;
    return beep;
}

void SystemBeep::beep()
{
    QApplication::beep();
    emit beeped();
}
