/*
 * Builds the application's menus from constant tables and runs the editing commands on whichever
 * text control has the focus. One shared Menu owns a single set of actions, created from the
 * tables, and each menu bar finds them again by object name, so the names are what tie items,
 * commands and bars together. What the focused control allows is worked out both when a menu
 * opens, to enable or disable the editing items, and again when a command is triggered.
 */
#include "shell/menu.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>

#include <array>
#include <span>

using namespace Qt::StringLiterals;

namespace {

struct ItemSpec
{
    // Becomes the action's object name. It has to be unique across all the menus, since their
    // actions are children of the same Menu and are looked up by name alone.
    const char *name;
    const char *text; // "-" for a separator, which shows no text
    const char *shortcut = "";
};

struct MenuSpec
{
    const char *name;
    const char *title;
    std::span<const ItemSpec> items;
};

// clang-format off
constexpr std::array fileItems{
    ItemSpec{"FileQuit", "Quit", "Ctrl+Q"},
};
constexpr std::array editItems{
    ItemSpec{"EditUndo", "Undo", "Ctrl+Z"},
    ItemSpec{"UntitledMenu1", "-"},
    ItemSpec{"EditCut", "Cut", "Ctrl+X"},
    ItemSpec{"EditCopy", "Copy", "Ctrl+C"},
    ItemSpec{"EditPaste", "Paste", "Ctrl+V"},
};
constexpr std::array windowItems{
    ItemSpec{"ControlMenuItem", "Control Window"},
    ItemSpec{"InfoMenuItem", "Information Window"},
    ItemSpec{"PlanningMenuItem", "Planning Window"},
};
constexpr std::array menus{
    MenuSpec{"FileMenu", "File", fileItems},
    MenuSpec{"EditMenu", "Edit", editItems},
    MenuSpec{"WindowMenu", "Window", windowItems},
};
// clang-format on

// What the standard editing commands can do to the focused text control.
struct EditState
{
    // At most one of field and area is set. With both null the flags below stay false.
    QLineEdit *field = nullptr;
    QPlainTextEdit *area = nullptr;
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
};

// The text control that has the focus: a spin box holds the focus and edits in its line edit.
QWidget *focusedText()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(focus))
        return spinBox->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return focus;
}

EditState editState()
{
    EditState state;
    QWidget *const focus = focusedText();
    const bool clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    if ((state.field = qobject_cast<QLineEdit *>(focus))) {
        const bool writable = !state.field->isReadOnly();
        state.undo = state.field->isUndoAvailable();
        // A field that masks its input has another echo mode, so it offers no copy, and no cut
        // either, since cut builds on copy.
        state.copy = state.field->hasSelectedText() && state.field->echoMode() == QLineEdit::Normal;
        state.cut = state.copy && writable;
        state.paste = writable && clipboardHasText;
    } else if ((state.area = qobject_cast<QPlainTextEdit *>(focus))) {
        const bool writable = !state.area->isReadOnly();
        state.undo = writable && state.area->document()->isUndoAvailable();
        state.copy = state.area->textCursor().hasSelection();
        state.cut = state.copy && writable;
        state.paste = writable && state.area->canPaste();
    }
    return state;
}

struct EditCommand
{
    const char *item;
    // Names the flag that decides this command, so that perform() and updateEditItems() test the
    // same one.
    bool EditState::*allowed;
    void (*onField)(QLineEdit *);
    void (*onArea)(QPlainTextEdit *);
};

constexpr std::array editCommands{
    EditCommand{"EditUndo", &EditState::undo, [](QLineEdit *field) { field->undo(); },
                [](QPlainTextEdit *area) {
                    area->undo();
                }},
    EditCommand{"EditCut", &EditState::cut, [](QLineEdit *field) { field->cut(); },
                [](QPlainTextEdit *area) {
                    area->cut();
                }},
    EditCommand{"EditCopy", &EditState::copy, [](QLineEdit *field) { field->copy(); },
                [](QPlainTextEdit *area) {
                    area->copy();
                }},
    EditCommand{"EditPaste", &EditState::paste, [](QLineEdit *field) { field->paste(); },
                [](QPlainTextEdit *area) {
                    area->paste();
                }},
};

void perform(const EditCommand &command)
{
    const EditState state = editState();
    // The state is read afresh because the enabled mark dates from the last time a menu opened: if
    // the selection has gone since, copy is now false and nothing happens. A true flag also
    // guarantees that field or area is set, which the branch below relies on.
    if (!(state.*command.allowed))
        return;
    if (state.field)
        command.onField(state.field);
    else
        command.onArea(state.area);
}

} // namespace

bool canSelectAll()
{
    QWidget *const focus = focusedText();
    return qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus);
}

void selectAll()
{
    QWidget *const focus = focusedText();
    if (auto *field = qobject_cast<QLineEdit *>(focus))
        field->selectAll();
    else if (auto *area = qobject_cast<QPlainTextEdit *>(focus))
        area->selectAll();
}

Menu &Menu::instance()
{
    // The application object owns the Menu and deletes it with itself. The QPointer then reads
    // null, where a plain pointer would dangle.
    static QPointer<Menu> menu;
    if (!menu)
        menu = new Menu(QCoreApplication::instance());
    return *menu;
}

Menu::Menu(QObject *parent)
    : QObject(parent)
{
    for (const MenuSpec &menu : menus) {
        for (const ItemSpec &spec : menu.items) {
            // A separator becomes a named action too, so createMenuBar() can add it like any other
            // item.
            const bool separator = qstrcmp(spec.text, "-") == 0;
            // Some styles draw a separator's text beside its line, and screen readers say it.
            auto *action = new QAction(separator ? QString() : QString::fromUtf8(spec.text), this);
            action->setObjectName(QString::fromUtf8(spec.name));
            action->setSeparator(separator);
            action->setShortcut(QKeySequence(QString::fromUtf8(spec.shortcut)));
        }
    }

    // The application closes its windows on it, which may ask about unsaved work.
    item(u"FileQuit"_s)->setMenuRole(QAction::QuitRole);

    // Has to follow the loop above, as item() finds only actions that already exist.
    for (const EditCommand &command : editCommands) {
        // Capturing by reference is sound because the table has static storage and outlives the
        // connection.
        connect(item(QString::fromUtf8(command.item)), &QAction::triggered, this,
                [&command] { perform(command); });
    }
}

QAction *Menu::item(const QString &name) const
{
    // Null for an unknown name.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QMenuBar *Menu::createMenuBar(QWidget *window) const
{
    // The window owns the bar and its menus, but the actions stay with Menu, so closing one window
    // leaves them intact for the others.
    auto *bar = new QMenuBar(window);
    for (const MenuSpec &spec : menus) {
        QMenu *const menu = bar->addMenu(QString::fromUtf8(spec.title));
        menu->setObjectName(QString::fromUtf8(spec.name));
        for (const ItemSpec &itemSpec : spec.items)
            menu->addAction(item(QString::fromUtf8(itemSpec.name)));
        connect(menu, &QMenu::aboutToShow, this, &Menu::updateEditItems);
    }
    return bar;
}

void Menu::updateEditItems() const
{
    // One reading serves all the commands. The actions are shared, so the change shows in every
    // window's bar.
    const EditState state = editState();
    for (const EditCommand &command : editCommands)
        item(QString::fromUtf8(command.item))->setEnabled(state.*command.allowed);
}
