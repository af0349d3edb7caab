#pragma once

#include <QChar>

#include <functional>

class QWidget;

// Each character typed into control, which Qt reports through a virtual function rather than
// a signal: letters, digits, punctuation, Backspace, Tab, Return. Keys that type nothing
// (arrows, modifiers) and shortcuts held with Ctrl pass untouched, so the control's own
// navigation and Copy keep working. A handler that returns true consumes the key.
void onKeyDown(QWidget *control, std::function<bool(QChar key)> handler);
