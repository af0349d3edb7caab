#pragma once

#include "windows/window.h"

// What the program computes and how, two worked examples and the reference, in an editable
// text that is built afresh with each new window.
class InfoWnd final : public Window
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoWnd)
public:
    InfoWnd();
    static InfoWnd *instance();

protected:
    void Event_Open() override;

private:
    void Layout();
    void CreateControls();
};
