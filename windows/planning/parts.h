#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The model's UTF-8 texts as Qt's.
inline QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QGroupBox *newGroup(const QString &title, const QString &name, QWidget *parent);
// A caption for buddy, which takes its text as its accessible name.
QLabel *newCaption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent);
// Selectable by keyboard as well, so that Tab and screen readers reach it.
void makeReadable(QLabel *label);
QPushButton *newButton(const QString &text, const QString &name, QWidget *parent);
// Buttons at the right of a row.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// Asks where to save, starting in the user's documents, and says so when writing fails.
void askToSave(QWidget *parent, const QString &title, const QString &fileName,
               const QString &filter, const std::function<bool(const QString &path)> &save);
