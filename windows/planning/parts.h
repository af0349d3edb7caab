#pragma once

#include <QPlainTextEdit>
#include <QSettings>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>

#include "model/questions.h"

class QComboBox;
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

// The text with a word joiner after each point or minus sign that begins a number, ".05" or
// "−.20": Qt's line breaking would otherwise end a line between the point and the digits.
QString unbroken(const QString &text);

// Read-only text that shows the model's words with numbers kept whole on a line, and copies them
// as the model wrote them.
class ReadOnlyText final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadOnlyText)
public:
    explicit ReadOnlyText(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    QString m_text;
};

// A reason ended by one full stop, whether or not the system's words already have it.
QString withFullStop(const QString &reason);

QGroupBox *newGroup(const QString &title, const QString &name, QWidget *parent);
// A caption for buddy, which takes its text as its accessible name.
QLabel *newCaption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent);
// Selectable by keyboard as well, so that Tab and screen readers reach it.
void makeReadable(QLabel *label);
// Wrapped, readable and hidden until it has something to say.
QLabel *newNote(const QString &name, QWidget *parent);
// A note in bold, for what the user should not miss.
QLabel *newWarning(const QString &name, QWidget *parent);
// The note's text, numbers kept whole on a line, shown while there is one.
void showNote(QLabel *note, const QString &text);
QComboBox *newChoice(const QString &name, const QString &accessibleName, QWidget *parent);
QPushButton *newButton(const QString &text, const QString &name, QWidget *parent);
// The widget keeps its room in its layout while hidden.
void keepRoomWhenHidden(QWidget *widget);
// Buttons at the right of a row.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// Writes a file whole or not at all: through a QSaveFile, committed only when every write and
// the flush succeeded, so that a failure leaves any old file as it was. Returns why it failed,
// in the system's words, or nothing.
QString writeFile(const QString &path, const QByteArray &bytes);

// Where what Tarnik keeps between runs is kept: an INI file in the user's settings folder,
// whatever the platform, so that tests can point it elsewhere with QSettings::setPath().
QSettings storedSettings();

// Where a file dialog starts: the folder last chosen in one, while it is there, else the user's
// documents, else the home folder; never the program's.
QString startFolder();
// The folder of a file chosen in a dialog, for the next dialog to start in.
void rememberFolder(const QString &chosenFile);

// Asks which file to open, starting in the folder; empty when cancelled. The folder chosen is
// where the next dialog starts.
QString askWhichToOpen(QWidget *parent, const QString &title, const QString &folder,
                       const QString &filter);

// Asks where to save, starting in startFolder() with the file name suggested (in its own folder
// when it has one), in a dialog that adds the extension (without its dot) to a bare name; empty
// when cancelled.
QString askWhereToSave(QWidget *parent, const QString &title, const QString &suggested,
                       const QString &filter, const QString &extension);
// A warning in a message box whose text is shown as it is, never read as markup: it may quote
// a file or name one.
void sayPlainly(QWidget *parent, const QString &title, const QString &text);
// Says in a message over parent why the plan file at path cannot be opened.
void sayCannotOpenPlan(QWidget *parent, const QString &path, const QString &problem);

// Saves, and says why in a message when saving fails; false then.
bool saveOrSay(QWidget *parent, const QString &title, const QString &path,
               const std::function<QString(const QString &path)> &save);
