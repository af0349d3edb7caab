#pragma once

#include <span>
#include <vector>

#include "windows/controls.h"
#include "windows/toplevel.h"

class QAction;

// A window's own settings; sizes are those of its content area, below any menu bar.
struct WindowSettings
{
    QSize contentSize;
    const char *title = ""; // UTF-8
    bool dialogFrame = false;
    bool resizable = false;
    QSize minimumSize = {};
    QSize maximumSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    bool minimizeButton = false;
    bool maximizeButton = false;
    bool centred = false; // on the primary screen; otherwise where the platform puts it
    QRgb background = qRgb(255, 255, 255);
    bool menuBar = false; // the shared one
};

// A top-level window built from a table of controls. Each control is a child widget whose
// object name is the control's name; control() finds it by that name.
class Window : public TopLevelWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Window)
public:
    // Runs when one of the window's menus opens: both window commands stay enabled.
    void Event_EnableMenuItems();

protected:
    Window();

    void applySettings(const WindowSettings &settings);
    void createControls(std::span<const ControlSpec> controls);

    template<typename T> T *control(const QString &name) const
    {
        return centralWidget()->findChild<T *>(name);
    }
    QAction *menuItem(const QString &name) const;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followAnchors();

    struct Anchored
    {
        QWidget *widget;
        QRect geometry;
        Qt::Edges anchors;
    };
    std::vector<Anchored> m_anchored;
    QSize m_contentSize;
    bool m_centred = false;
};
