#pragma once

#include <QObject>

class QAction;
class QMenuBar;
class QWidget;

// The one menu bar of the program: File, Edit and Window. Its items are QActions that every
// main window's menu bar shows, so an item is the same object in each window.
class Menu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Menu)
public:
    // Built at the first call, for the rest of the run.
    static Menu &instance();

    // The item of that name (such as "FileQuit" or "ControlMenuItem"), or null.
    QAction *item(const QString &name) const;

    // A menu bar for window, showing the shared items.
    QMenuBar *createMenuBar(QWidget *window) const;

private:
    explicit Menu(QObject *parent);
    void updateEditItems() const;
};

// Select All for the text control that has the focus, for a window whose Edit menu offers it.
bool canSelectAll();
void selectAll();
