#pragma once

#include <QObject>

class QWidget;

// Under X11 with no compositor the screen shows a hidden window's hole at once, and a newly
// mapped window shows nothing of its own until the program has answered the server's Expose
// with a paint. While a SeamlessHandOver lives, the X server itself keeps `from`'s picture on
// screen after `from` is hidden, and fills the next top-level widget shown for the first time
// with its finished picture the moment it is mapped; both last until that widget is first
// exposed. On any other platform it does nothing.
class SeamlessHandOver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeamlessHandOver)
public:
    explicit SeamlessHandOver(QWidget *from);
    ~SeamlessHandOver() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_from;
    quint32 m_curtain = 0; // the X window that shows from's picture
};

// Makes the X server fill `window` with its finished picture when it is mapped, until it is
// first exposed. The window must be a created top-level widget, not yet mapped. False where
// this cannot be done: off X11, or on an X server whose pixel format is not the common one.
bool showFinishedPictureFirst(QWidget *window);
