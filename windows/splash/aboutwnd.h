#pragma once

#include "windows/window.h"

// The splash window: the program's first window. It gives way to the next window after a
// second, or at once on a key or mouse press, and is not seen again.
class AboutWnd final : public Window
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutWnd)
public:
    AboutWnd();
    static AboutWnd *instance();

signals:
    // The splash window has just hidden itself for the first time: the next window shows now,
    // while the screen still holds the splash picture.
    void handedOver();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Layout();
    void CreateControls();

    void Timer1_Action();
    bool Event_KeyDown(const QString &key);
    bool Event_MouseDown(QPoint position);

    void handOver();

    bool m_handedOver = false;
};
