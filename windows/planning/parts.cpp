/*
 * Supplies the shared pieces the planning code is built from: text for display, named widgets,
 * file dialogs, stored settings and whole-file writing. Text for the screen passes through
 * unbroken(), which adds invisible characters, so ReadOnlyText keeps the text it was given beside
 * the one it shows. The dialogs share one stored folder, written by rememberFolder() after a
 * choice and read by startFolder() for the next. Functions that save report failure as a non-empty
 * string, which saveOrSay() turns into a message and a false.
 */
#include "windows/planning/parts.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "model/planfiles.h"
#include "version.h"

using namespace Qt::StringLiterals;

namespace {

// U+2060 has no width and forbids a line break beside it. createMimeDataFromSelection() takes the
// same character out again.
constexpr char16_t wordJoiner = u'\u2060';

} // namespace

QString unbroken(const QString &text)
{
    QString shown;
    // Room for one joiner in every eight characters, so 80 characters reserve 90; a text with more
    // of them still fits, at the cost of growing.
    shown.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        shown += c;
        const bool beginsNumber = c == u'.' || c == u'\u2212';
        // "−.20" gets two joiners, one after the minus sign because a point follows and one after
        // the point because a digit does. The point that ends a sentence gets none, and the size
        // test comes first so that a last character is never looked past.
        if (beginsNumber && i + 1 < text.size() && (text[i + 1].isDigit() || text[i + 1] == u'.'))
            shown += wordJoiner;
    }
    return shown;
}

ReadOnlyText::ReadOnlyText(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
}

void ReadOnlyText::setText(const QString &text)
{
    // Kept apart from the document, which holds the joiners as well: text() must give back what
    // was set here.
    m_text = text;
    setPlainText(unbroken(text));
}

QMimeData *ReadOnlyText::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    // toRawText() leaves no-break spaces as they are, where toPlainText() would make them ordinary
    // spaces.
    data->setText(textCursor().selection().toRawText().remove(wordJoiner));
    return data;
}

QString withFullStop(const QString &reason)
{
    // An empty reason would come back as a lone full stop; saveOrSay() tests for one before it
    // calls.
    return reason.endsWith(u'.') ? reason : reason + u'.';
}

QGroupBox *newGroup(const QString &title, const QString &name, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

QLabel *newCaption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(name);
    caption->setBuddy(buddy);
    // Replaces any accessible name set before, so a caller that wants a longer one sets it after
    // this call, as PlanningWnd::addInputRow() does.
    buddy->setAccessibleName(text);
    return caption;
}

void makeReadable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Set after the flags, because QLabel chooses a focus policy of its own when they change, and
    // for selectable text that is one Tab passes over.
    label->setFocusPolicy(Qt::StrongFocus);
}

QLabel *newNote(const QString &name, QWidget *parent)
{
    auto *note = new QLabel(parent);
    note->setObjectName(name);
    note->setWordWrap(true);
    makeReadable(note);
    note->hide();
    return note;
}

QLabel *newWarning(const QString &name, QWidget *parent)
{
    QLabel *warning = newNote(name, parent);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    return warning;
}

void showNote(QLabel *note, const QString &text)
{
    note->setText(unbroken(text));
    // An empty text hides the note, which is how PlanningWnd::recompute() withdraws one.
    note->setVisible(!text.isEmpty());
}

QComboBox *newChoice(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *choice = new QComboBox(parent);
    // PlanningWnd::explainControls() finds controls by object name, so a renamed one loses its
    // help there.
    choice->setObjectName(name);
    choice->setAccessibleName(accessibleName);
    return choice;
}

QPushButton *newButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

void keepRoomWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    // Has no parent yet: the layout the caller adds it to becomes its owner.
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

// Unbuffered, so that a write cut short is tried again for the rest: only the second try fails
// with the system's reason, where the first leaves none.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 written = 0; written < bytes.size();) {
        // A write may take fewer bytes than it was offered: if 6 of 10 go, the next turn offers
        // the last 4 from offset 6.
        const qint64 now = file.write(bytes.constData() + written, bytes.size() - written);
        // Zero counts as failure too, or a device that takes nothing would keep the loop running
        // for ever.
        if (now <= 0) {
            // Read before cancelWriting(), which puts an error text of its own in its place.
            const QString why = file.errorString();
            file.cancelWriting();
            return why;
        }
        written += now;
    }
    if (!file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

namespace {

const QString lastFolderKey = u"dialogs/lastFolder"_s;

} // namespace

QSettings storedSettings()
{
    // A QSettings can be neither copied nor moved. Returned as a temporary it is built in the
    // caller's place; a named local could not be returned.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral(TARNIK_NAME),
                     QStringLiteral(TARNIK_NAME));
}

QString startFolder()
{
    const QString last = storedSettings().value(lastFolderKey).toString();
    for (const QString &folder :
         {last, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        // The stored folder may have been removed or unmounted since, and on a first run there is
        // none.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void rememberFolder(const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        storedSettings().setValue(lastFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString askWhichToOpen(QWidget *parent, const QString &title, const QString &folder,
                       const QString &filter)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, title, folder, filter);
    rememberFolder(chosen);
    return chosen;
}

QString askWhereToSave(QWidget *parent, const QString &title, const QString &suggested,
                       const QString &filter, const QString &extension)
{
    const QFileInfo file(suggested);
    // A dialog object rather than getSaveFileName(), which has no way to set a default suffix.
    QFileDialog dialog(parent, title, {}, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    // A bare "plan.tarnikplan" starts in startFolder(); a full path starts in its own folder, with
    // its file name filled in below.
    dialog.setDirectory(file.isRelative() ? startFolder() : file.absolutePath());
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberFolder(chosen);
    return chosen;
}

void sayPlainly(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void sayCannotOpenPlan(QWidget *parent, const QString &path, const QString &problem)
{
    sayPlainly(parent, u"Open Plan"_s,
               qtText(model::planfiles::cannotOpen(QDir::toNativeSeparators(path).toStdString(),
                                                   problem.toStdString())));
}

bool saveOrSay(QWidget *parent, const QString &title, const QString &path,
               const std::function<QString(const QString &path)> &save)
{
    const QString why = save(path);
    if (why.isEmpty())
        return true;
    sayPlainly(
        parent, title,
        u"Tarnik could not save %1: %2"_s.arg(QDir::toNativeSeparators(path), withFullStop(why)));
    return false;
}
