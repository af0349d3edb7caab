#pragma once

#include <QChar>
#include <QPoint>

#include <functional>

class QWidget;

// Key and mouse presses in a control, which Qt reports through virtual functions rather
// than signals. A handler that returns true consumes the event.

// Each character typed into control: letters, digits, punctuation, Backspace, Tab, Return.
// Keys that type nothing (arrows, modifiers) and shortcuts held with Ctrl pass untouched, so
// the control's own navigation and Copy keep working.
void onKeyDown(QWidget *control, std::function<bool(QChar key)> handler);

// Each mouse button pressed in control, at a position in its own coordinates.
void onMouseDown(QWidget *control, std::function<bool(QPoint position)> handler);
