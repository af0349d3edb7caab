#pragma once

#include <QApplication>
#include <QMainWindow>

#include <span>
#include <utility>
#include <vector>

#include "windows/controls.h"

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
// object name is the control's name; control() finds it by that name. The one open window of
// each class is reached through singleInstance().
class Window : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Window)
public:
    // Visible, un-minimised, raised and active.
    void Show();
    void Hide();
    // A hidden window is still open; a closed one is not.
    bool isOpen() const { return !m_closed; }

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

    // Runs once the window has been built and shown.
    virtual void Event_Open() { }

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template<typename W, typename... Arguments> friend W *singleInstance(Arguments &&...);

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
    bool m_closed = false;
};

// The open window of class W, or null.
template<typename W> W *openWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<W *>(widget); window && window->isOpen())
            return window;
    }
    return nullptr;
}

// The open window of class W; when there is none, a new one, built from the arguments and shown.
template<typename W, typename... Arguments> W *singleInstance(Arguments &&...arguments)
{
    if (W *window = openWindow<W>())
        return window;
    auto *window = new W(std::forward<Arguments>(arguments)...);
    window->show();
    static_cast<Window *>(window)->Event_Open();
    return window;
}

// Deletes every window without running close handlers, as the end of the run needs.
void destroyAllWindows();
