#pragma once

#include <QApplication>
#include <QMainWindow>

#include <utility>

// A top-level window of which at most one of its class is open at a time, reached through
// singleInstance(). Hiding leaves it open; closing deletes it.
class QMenuBar;

class TopLevelWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopLevelWindow)
public:
    // Visible, un-minimised, raised and active.
    void Show();
    void Hide();
    // A hidden window is still open; a closed one is not.
    bool isOpen() const { return !m_closed; }

protected:
    TopLevelWindow();

    // The program's one menu bar, whose menus F10 opens.
    QMenuBar *useSharedMenuBar();

    // Runs once the window has been built and shown.
    virtual void Event_Open() { }

    bool event(QEvent *event) override;

private:
    template<typename W, typename... Arguments> friend W *singleInstance(Arguments &&...);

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
    static_cast<TopLevelWindow *>(window)->Event_Open();
    return window;
}

// Deletes every window without running close handlers, as the end of the run needs.
void destroyAllWindows();
