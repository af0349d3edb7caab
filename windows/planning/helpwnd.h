#pragma once

#include <QWidget>

class QTextBrowser;

// The planner's help, the model's one text, in a window of its own beside the planning window.
class HelpWnd final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWnd)
public:
    explicit HelpWnd(QWidget *parent = nullptr);

    QSize sizeHint() const override;

private:
    QTextBrowser *m_text;
};
