/*
 * Runs the planning window, which turns a study's inputs into the answers to several questions and
 * keeps the plan, its file, its undo steps and its copy for the next run in agreement. An edit
 * changes m_inputs, then recompute() renews what is shown and planChanged() sees to the timer, the
 * title and the undo step. Commands that replace the plan go through applyStep(), which calls
 * showPlan() to fill the controls and records one step for the whole. Meanwhile m_showing holds
 * back planChanged() and m_stepping holds back recordStep(). m_savedPlan is the plan unsaved
 * changes are measured against, and m_committed the one the next undo step starts from.
 */
#include "windows/planning/planningwnd.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWhatsThis>
#ifdef TARNIK_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#else
#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#endif

#include <algorithm>
#include <array>

#include "model/captions.h"
#include "model/help.h"
#include "model/history.h"
#include "model/planfiles.h"
#include "shell/menu.h"
#include "windows/planning/chartpanel.h"
#include "windows/planning/helpwnd.h"
#include "windows/planning/itempanel.h"
#include "windows/planning/numberbox.h"
#include "windows/planning/parts.h"
#include "windows/planning/planprint.h"
#include "windows/planning/simulationpanel.h"
#include "windows/planning/tablepanel.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace captions = model::planning::captions;
namespace pf = model::planfiles;
namespace help = model::planning::help;
namespace ms = model::scores;
using mp::Input;

namespace {

const QString planExtension = qtText(pf::extension);
// Has to stand below planExtension, which it reads: constants like these are initialised in the
// order they are written.
const QString planFilter = u"Tarnik plans (*.%1)"_s.arg(planExtension);
// Long enough for a typist's pause, short enough that little is lost in a crash.
constexpr int rememberAfter = 500; // milliseconds
// Shown in place of the answers while a box holds a text that is no value.
const QString waiting = qtText(mp::waitingText);

// Every text an answer or a number to recruit of the question can show but for shorter numbers:
// the largest number, in two groups where the question has them, and the model's words.
template<typename Text> QStringList textsOf(const mp::QuestionSpec &question, Text text)
{
    using Outcome = mp::SampleSize::Outcome;
    QStringList texts{waiting};
    // One answer for each wording the model has, and 0.0 for an answer that is a plain number
    // rather than a sample size.
    std::vector<mp::Answer> answers{mp::SampleSize{Outcome::Finite, mp::largestSampleSize},
                                    mp::SampleSize{Outcome::EqualAlphas},
                                    mp::SampleSize{Outcome::TooLarge},
                                    mp::SampleSize{Outcome::Invalid}, 0.0};
    // This question alone can show a size for each of two groups. The others are not made wider
    // for a text they never show.
    if (question.question == mp::Question::TwoAlphas)
        answers.emplace_back(
            mp::SampleSize{Outcome::Finite, mp::largestSampleSize, mp::largestSampleSize});
    for (const mp::Answer &answer : answers)
        texts << qtText(text(answer));
    return texts;
}

QStringList answerTexts(const mp::QuestionSpec &question)
{
    return textsOf(question, [](const mp::Answer &answer) { return mp::answerText(answer); });
}

QStringList recruitTexts(const mp::QuestionSpec &question)
{
    return textsOf(question, [](const mp::Answer &answer) {
        const auto *size = std::get_if<mp::SampleSize>(&answer);
        // An answer that is no sample size gives nobody to recruit, so it takes the words for an
        // invalid one.
        return mp::recruitText(size ? *size : mp::SampleSize{mp::SampleSize::Outcome::Invalid});
    });
}

// What the answer rests on, a line each.
QString detailsText(mp::Question question, const mp::Inputs &inputs)
{
    QStringList lines;
    for (const std::string &line : mp::detailsOf(question, inputs))
        lines.append(qtText(line));
    return lines.join(u'\n');
}

// A choice's row on a question's page: the box, and its caption as the box's buddy.
QComboBox *addChoiceRow(QFormLayout *form, const QString &name, std::string_view caption)
{
    // The form must already be set on its page, or there would be no parent here for the box and
    // its caption.
    QWidget *const parent = form->parentWidget();
    QComboBox *choice = newChoice(name, qtText(caption), parent);
    form->addRow(newCaption(qtText(caption), name + u"Caption"_s, choice, parent), choice);
    return choice;
}

// Both the plan shown and the plan last saved are stored, so that the next run can tell whether
// the file still lacks changes. The path alone would not say.
const QString planKey = u"planning/plan"_s;
const QString savedKey = u"planning/saved"_s;
const QString fileKey = u"planning/file"_s;
const QString recentKey = u"planning/recent"_s;
const QString openKey = u"planning/open"_s;

QString capitalised(std::string_view name)
{
    QString text = qtText(name);
    // An empty name has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The plan a run starts from: the last run's, else the calculator's question, else the example.
Plan firstPlan(const std::optional<mp::TestQuestion> &calculator)
{
    // A stored plan that is absent or cannot be read gives no plan, and the choice falls to the
    // calculator without a message.
    if (const PlanReading kept = readPlan(storedSettings().value(planKey).toByteArray()); kept.plan)
        return *kept.plan;
    // With equal alphas there is no difference to detect and so no sample size to begin with.
    if (!calculator || calculator->nullAlpha == calculator->alternativeAlpha)
        return examplePlan();
    return startingPlan(*calculator);
}

} // namespace

// A step of the plan's, and of its file's where a command replaced the plan. Pushed once it has
// been shown, so its first redo shows nothing.
class PlanStep final : public QUndoCommand
{
public:
    // The two file states are given when a command changed the file as well as the plan. Without
    // them undo and redo leave the path and the saved plan alone.
    PlanStep(PlanningWnd *window, const QString &text, Plan before, Plan after,
             std::optional<PlanningWnd::FileState> fileBefore,
             std::optional<PlanningWnd::FileState> fileAfter)
        : QUndoCommand(text)
        , m_window(window)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_fileBefore(std::move(fileBefore))
        , m_fileAfter(std::move(fileAfter))
    { }

    void undo() override { m_window->showStep(m_before, m_fileBefore); }
    void redo() override
    {
        // QUndoStack::push() calls redo() at once, when the window already shows the plan. The
        // exchange lets that first call pass and clears the flag, so that later ones do show it.
        if (!std::exchange(m_shown, false))
            m_window->showStep(m_after, m_fileAfter);
    }

private:
    // Not owned. The stack that owns the steps is a child of this window, so no step outlives it.
    PlanningWnd *m_window;
    Plan m_before;
    Plan m_after;
    std::optional<PlanningWnd::FileState> m_fileBefore;
    std::optional<PlanningWnd::FileState> m_fileAfter;
    bool m_shown = true;
};

PlanningWnd::PlanningWnd(Calculator calculator)
    : m_calculator(std::move(calculator))
{
    // Settled before any control exists; the controls are filled from it by showPlan() at the end.
    const Plan first = firstPlan(m_calculator());
    m_inputs = first.inputs;
    {
        const QSettings kept = storedSettings();
        // The path comes back, but m_fileOwned is not set with it: that is set when this window
        // itself opens or saves a file, and save() asks for it.
        m_filePath = kept.value(fileKey).toString();
        const PlanReading saved = readPlan(kept.value(savedKey).toByteArray());
        // With no saved plan in the settings the first plan counts as saved, so the window does
        // not open with changes to save.
        m_savedPlan = saved.plan.value_or(first);
    }

    m_rememberSoon = new QTimer(this);
    m_rememberSoon->setObjectName(u"rememberSoon"_s);
    // Each change starts the wait afresh. Changes at 0, 300 and 700 ms are stored once, at 1200
    // ms.
    m_rememberSoon->setSingleShot(true);
    m_rememberSoon->setInterval(rememberAfter);
    connect(m_rememberSoon, &QTimer::timeout, this, &PlanningWnd::remember);

    m_undo = new QUndoStack(this);
    m_undo->setUndoLimit(int(mp::undoDepth));
    // Makes the Undo and Redo actions, which showUndoState() sets without testing for null, so it
    // has to come before anything that can reach that method.
    createMenus();
    // Everything scrolls, so that each control can be reached on a small screen at any scale.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"scroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(scroll);
    auto *content = new QWidget(scroll);
    content->setObjectName(u"content"_s);
    scroll->setWidget(content);

    // Built in reading order, which is also the order Tab follows.
    auto *layout = new QVBoxLayout(content);
    auto *sides = new QSplitter(Qt::Horizontal, content);
    sides->setObjectName(u"sides"_s);
    sides->setChildrenCollapsible(false);
    layout->addWidget(sides, 1);
    createInputs(sides);
    auto *results = new QSplitter(Qt::Vertical, sides);
    results->setObjectName(u"resultsSide"_s);
    results->setChildrenCollapsible(false);
    // The splitter takes its children in the order they are made. These three become 0, 1 and 2,
    // which the stretch factors below rely on.
    m_chart = new ChartPanel(results);
    m_table = new TablePanel(results);
    m_items = new ItemPanel(results);
    m_items->hide();
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 1);
    results->setStretchFactor(2, 1);
    // The room a wider window gives goes to the results; the inputs keep their width.
    sides->setStretchFactor(1, 1);
    createReferences(content);

    // Connected once the tabs are in place. Adding the first tab already changes the current
    // index, and questionChanged() needs the chart, the table and the items to exist.
    connect(m_questions, &QTabWidget::currentChanged, this, &PlanningWnd::questionChanged);
    connect(m_table, &TablePanel::setupChanged, this, &PlanningWnd::planChanged);
    // Undo and redo are the plan's: a box's own text undo would leave the plan's steps behind.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->installEventFilter(this);
    // Looks the controls up by name, so it follows the building of them all.
    explainControls();
    connect(m_undo, &QUndoStack::indexChanged, this, &PlanningWnd::showUndoState);
    {
        // The starting plan is no change of the user's: without this, Undo could go back to the
        // state before the window had a plan.
        const QScopedValueRollback quiet(m_stepping, true);
        showPlan(first);
    }
    // Read back from the controls, since later steps are measured against what plan() gives.
    m_committed = plan();
    showUndoState();
}

// The end of the run deletes the window without closing it.
PlanningWnd::~PlanningWnd()
{
    // A box left with a text it does not take answers while the window is whole, not from
    // QWidget's destructor, which takes the focus away once this window's parts have gone.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    // An active timer means changes not yet written. It is asked after the focus is cleared, as a
    // box that goes back to its earlier value can start it. storePlan() is used rather than
    // remember(), whose message box would need this window to go on living.
    if (m_rememberSoon->isActive())
        storePlan();
    // QWidget's destructor deletes the undo stack, whose clearing signals a change of index, once
    // this window's own parts have gone.
    disconnect(m_undo, nullptr, this, nullptr);
}

PlanningWnd *PlanningWnd::instance(Calculator calculator)
{
    return singleInstance<PlanningWnd>(std::move(calculator));
}

bool PlanningWnd::wasOpenAtQuit()
{
    return storedSettings().value(openKey).toBool();
}

void PlanningWnd::keepOpenForNextRun()
{
    storedSettings().setValue(openKey, true);
}

// Its own size, unless the screen is smaller: known only once the style has sized the
// controls, just before the window first shows.
void PlanningWnd::showEvent(QShowEvent *event)
{
    // Stored as soon as the window shows, so that a run that ends with it open brings it back.
    // closeEvent() takes it back.
    keepOpenForNextRun();
    // Sized on the first showing alone; after that the size is the user's.
    if (!std::exchange(m_sized, true)) {
        // A scroll area asks for little room of its own: the window asks for its content's.
        const auto *scroll = static_cast<const QScrollArea *>(centralWidget());
        // The content's hint takes the place of the scroll area's. A window hint of 800 by 600,
        // less 250 by 190 for the scroll area, plus 700 by 900 for the content, asks for 1250 by
        // 1310, which the screen may then cut down.
        const QSize wanted = sizeHint() - scroll->sizeHint() + scroll->widget()->sizeHint();
        // resize() sets the size without the title bar and borders, so their share is taken from
        // the screen's room first.
        const QSize frame = frameGeometry().size() - geometry().size();
        resize(wanted.boundedTo(screen()->availableGeometry().size() - frame));
    }
    TopLevelWindow::showEvent(event);
}

// An untitled plan is kept for the next run whatever happens; a plan file's changes are the
// user's to save or to drop.
void PlanningWnd::closeEvent(QCloseEvent *event)
{
    // Saving clears the modified mark. A plan still marked after this returns true is therefore
    // one whose changes the user chose to discard, and the next test rests on that.
    if (!m_filePath.isEmpty() && !maybeSave()) {
        event->ignore();
        return;
    }
    // Changes dropped are dropped from what the next run brings back too.
    if (!m_filePath.isEmpty() && isWindowModified())
        showPlan(m_savedPlan);
    // Stopped after showPlan(), which may have started it again; the plan is then stored at once
    // instead of after the wait.
    m_rememberSoon->stop();
    remember();
    storedSettings().setValue(openKey, false);
    TopLevelWindow::closeEvent(event);
}

void PlanningWnd::createMenus()
{
    QMenuBar *bar = useSharedMenuBar();
    // Finds the shared Edit menu in this bar by name, so the bar has to come first.
    createEditItems(bar);
    QMenu *menu = bar->addMenu(u"Plan"_s);
    menu->setObjectName(u"PlanMenu"_s);
    // UnknownKey gives an entry without a shortcut. The handler is a method of this window, and
    // the object name is what findChild() can look the entry up by.
    const auto add = [this, menu](const QString &name, const QString &text,
                                  QKeySequence::StandardKey key, auto handler) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(u"PlanNew"_s, qtText(mp::newPlanStep), QKeySequence::New, &PlanningWnd::newPlan);
    add(u"PlanOpen"_s, u"Open Plan…"_s, QKeySequence::Open, &PlanningWnd::askToOpen);
    add(u"PlanSave"_s, u"Save Plan"_s, QKeySequence::Save, &PlanningWnd::save);
    add(u"PlanSaveAs"_s, u"Save Plan As…"_s, QKeySequence::SaveAs, &PlanningWnd::saveAs);
    m_recent = menu->addMenu(qtText(pf::recentPlansCaption));
    m_recent->setObjectName(u"PlanRecent"_s);
    menu->addSeparator();
    add(u"PlanPrint"_s, qtText(captions::printPlan), QKeySequence::Print, &PlanningWnd::printPlan);
    add(u"PlanExportPdf"_s, qtText(captions::exportPlanPdf), QKeySequence::UnknownKey,
        &PlanningWnd::exportPlan);
    menu->addSeparator();
    add(u"PlanUseCalculator"_s, qtText(mp::calculatorStep), QKeySequence::UnknownKey,
        &PlanningWnd::useCalculator);
    // Whether the calculator has a question, and which plans are recent, is worked out as the menu
    // opens; neither is followed in between.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        // The name must be the one given to the entry above, since the result is used without a
        // test for null.
        findChild<QAction *>(u"PlanUseCalculator"_s)->setEnabled(m_calculator().has_value());
        showRecent();
    });

    QMenu *helpMenu = bar->addMenu(qtText(captions::helpMenu));
    helpMenu->setObjectName(u"HelpMenu"_s);
    QAction *help = helpMenu->addAction(qtText(help::title));
    help->setObjectName(u"PlanningHelp"_s);
    help->setShortcut(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, &PlanningWnd::showHelp);
    QAction *whatsThis = QWhatsThis::createAction(helpMenu);
    whatsThis->setObjectName(u"WhatsThis"_s);
    whatsThis->setText(qtText(captions::whatsThis));
    helpMenu->addAction(whatsThis);
}

// One help window, raised when asked for again.
void PlanningWnd::showHelp()
{
    // HelpWnd deletes itself when it is closed, so m_help has to read as null from then on for a
    // new one to be made here.
    if (!m_help) {
        m_help = new HelpWnd(this);
        m_help->resize(m_help->sizeHint().boundedTo(screen()->availableGeometry().size()));
    }
    // show() does nothing for a window already visible. Raising and activating it are what bring
    // one hidden behind others to the front.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

// Every input and choice says what it is, as a tooltip and at greater length as What's This?,
// in the help's own words.
void PlanningWnd::explainControls()
{
    using help::Control;
    const auto explain = [](QWidget *widget, const help::Explanation &explanation) {
        widget->setToolTip(qtText(explanation.tip));
        widget->setWhatsThis(qtText(explanation.whatsThis));
    };
    // The same input on two pages has two boxes, and each gets the same help.
    for (const auto &[input, box, page] : m_boxes)
        explain(box, help::explain(input));
    // The names are the object names given where the controls are made, here and in the panels.
    // The count has to match the list: too small does not compile, and too large leaves entries
    // without a name.
    const std::array<std::pair<QString, Control>, 25> controls{{
        {u"tails"_s, Control::Tails},
        {u"method"_s, Control::Method},
        {u"precisionCriterion"_s, Control::Criterion},
        {u"twoAlphasDesign"_s, Control::Design},
        {u"obtainedComparison"_s, Control::Comparison},
        {u"allowForDropout"_s, Control::AllowForDropout},
        {u"rowInput"_s, Control::TableRows},
        {u"rowFrom"_s, Control::TableRows},
        {u"rowTo"_s, Control::TableRows},
        {u"rowStep"_s, Control::TableRows},
        {u"columnInput"_s, Control::TableColumns},
        {u"columnFrom"_s, Control::TableColumns},
        {u"columnTo"_s, Control::TableColumns},
        {u"columnStep"_s, Control::TableColumns},
        {u"chart"_s, Control::Chart},
        {u"replications"_s, Control::Replications},
        {u"simulationItems"_s, Control::SimulationItems},
        {u"seed"_s, Control::Seed},
        {u"simulate"_s, Control::Simulate},
        {u"includeInReport"_s, Control::IncludeInReport},
        {u"openScores"_s, Control::OpenScores},
        {u"pasteScores"_s, Control::PasteScores},
        {u"useForPlanning"_s, Control::UseForPlanning},
        {u"report"_s, Control::Report},
        {u"copyReport"_s, Control::Report},
    }};
    // A name that finds no widget is passed over in silence, so a control renamed elsewhere merely
    // loses its help.
    for (const auto &[name, control] : controls) {
        if (auto *widget = findChild<QWidget *>(name))
            explain(widget, help::explain(control));
    }
}

// The plan's Undo and Redo in place of the text controls' Undo, and Select All after Paste.
void PlanningWnd::createEditItems(QMenuBar *bar)
{
    auto *edit = bar->findChild<QMenu *>(u"EditMenu"_s);
    QAction *const textUndo = Menu::instance().item(u"EditUndo"_s);
    m_undoAction = new QAction(this);
    m_undoAction->setObjectName(u"PlanUndo"_s);
    m_undoAction->setShortcut(QKeySequence::Undo);
    connect(m_undoAction, &QAction::triggered, this, &PlanningWnd::undo);
    m_redoAction = new QAction(this);
    m_redoAction->setObjectName(u"PlanRedo"_s);
    // All of the platform's keys for Redo, where there may be more than one.
    m_redoAction->setShortcuts(QKeySequence::Redo);
    connect(m_redoAction, &QAction::triggered, this, &PlanningWnd::redo);
    // The text controls' Undo marks the place, so the new actions go in before it is taken out.
    // removeAction() takes it off this menu without deleting it.
    edit->insertActions(textUndo, {m_undoAction, m_redoAction});
    edit->removeAction(textUndo);

    auto *selectAll = new QAction(qtText(captions::selectAll), this);
    selectAll->setObjectName(u"EditSelectAll"_s);
    selectAll->setShortcut(QKeySequence::SelectAll);
    // The free function, not a member: it acts on whatever control has the focus, and
    // canSelectAll() says below whether there is something for it.
    connect(selectAll, &QAction::triggered, this, [] { ::selectAll(); });
    edit->addAction(selectAll);
    connect(edit, &QMenu::aboutToShow, this,
            [selectAll] { selectAll->setEnabled(canSelectAll()); });
}

QStringList PlanningWnd::recentPlans()
{
    return storedSettings().value(recentKey).toStringList();
}

void PlanningWnd::showRecent()
{
    // Deletes the old entries with their connections, as the menu owns them.
    m_recent->clear();
    const QStringList recent = recentPlans();
    for (const QString &path : recent) {
        QAction *item = m_recent->addAction(QDir::toNativeSeparators(path));
        // The path is captured by value, because the list it comes from ends with this call and
        // the entry may be chosen long after.
        connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    m_recent->setEnabled(!recent.isEmpty());
}

void PlanningWnd::addRecent(const QString &path)
{
    std::vector<std::string> recent;
    for (const QString &each : recentPlans())
        recent.push_back(each.toStdString());
    QStringList kept;
    // Made absolute, so that the entry still leads to the file when a later run starts in another
    // folder.
    for (const std::string &each :
         pf::withRecent(recent, QFileInfo(path).absoluteFilePath().toStdString()))
        kept.append(QString::fromStdString(each));
    storedSettings().setValue(recentKey, kept);
}

void PlanningWnd::openRecent(const QString &path)
{
    // Tested before maybeSave(), so that nobody is asked about unsaved changes for a plan that
    // cannot be opened. The entry leaves the list, and the plan shown stays.
    if (!QFileInfo::exists(path)) {
        QStringList recent = recentPlans();
        recent.removeAll(path);
        storedSettings().setValue(recentKey, recent);
        sayPlainly(this, u"Open Plan"_s,
                   qtText(pf::goneFromRecent(QDir::toNativeSeparators(path).toStdString())));
        return;
    }
    if (maybeSave())
        openPlan(path);
}

void PlanningWnd::createInputs(QWidget *parent)
{
    auto *inputs = new QWidget(parent);
    inputs->setObjectName(u"inputsSide"_s);
    // Set before the parts are made, since the methods that make them add themselves through
    // parent->layout().
    auto *layout = new QVBoxLayout(inputs);
    layout->setContentsMargins({});
    createStudyInputs(inputs);

    // Said where the inputs are, and to screen readers as it appears.
    m_inputMessage = new QLabel(inputs);
    m_inputMessage->setObjectName(u"inputMessage"_s);
    m_inputMessage->setWordWrap(true);
    QFont bold = m_inputMessage->font();
    bold.setBold(true);
    m_inputMessage->setFont(bold);
    makeReadable(m_inputMessage);
    m_inputMessage->hide();
    layout->addWidget(m_inputMessage);

    createQuestions(inputs);
    m_simulation = new SimulationPanel(inputs);
    layout->addWidget(m_simulation);
    // The simulation's setup changes no answer, so the report is written again without a
    // recompute().
    connect(m_simulation, &SimulationPanel::setupChanged, this, [this] {
        showReport();
        planChanged();
    });
    createReport(inputs);
    layout->addStretch();
}

void PlanningWnd::createStudyInputs(QWidget *parent)
{
    QGroupBox *group = newGroup(qtText(captions::study), u"studyGroup"_s, parent);
    parent->layout()->addWidget(group);
    auto *form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // An empty page name marks a box above the tabs. It belongs to no single question and follows
    // whichever one is shown.
    for (const Input input : mp::sharedInputs())
        addInputRow(form, input, {});
    m_method = newChoice(u"method"_s, qtText(captions::method), group);
    // Each entry carries its enum value as data, and the code reads and finds entries by that
    // rather than by their place in the list.
    for (const mp::Method method : mp::allMethods)
        m_method->addItem(qtText(mp::methodText(method)), int(method));
    // Connected after the entries are added: the first one already changes the index, and would
    // count as a choice of the user's.
    connect(m_method, &QComboBox::currentIndexChanged, this, [this] {
        // On Two groups the box shows the one method there is, not a choice.
        if (!m_method->isEnabled())
            return;
        m_inputs.method = mp::Method(m_method->currentData().toInt());
        recompute();
        planChanged();
    });
    form->addRow(newCaption(qtText(captions::method), u"methodCaption"_s, m_method, group),
                 m_method);
}

void PlanningWnd::createQuestions(QWidget *parent)
{
    m_questions = new QTabWidget(parent);
    m_questions->setObjectName(u"questions"_s);
    parent->layout()->addWidget(m_questions);
    // The order of the tabs carries meaning. shownQuestion() turns the tab's index into a
    // question, and recompute() pairs m_answers with mp::questions() by index.
    for (const mp::QuestionSpec &question : mp::questions()) {
        const QString name = qtText(question.name);
        auto *page = new QWidget;
        page->setObjectName(name + u"Page"_s);
        m_questions->addTab(page, qtText(question.tab));
        auto *form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const Input input : mp::pageInputs(question)) {
            // The criterion decides whether the assurance counts, so its choice goes in just
            // above.
            if (input == Input::Assurance)
                addCriterionRow(form);
            // The design's choice above the inputs it shows.
            if (mp::designOf(input) && !m_design)
                addDesignRow(form);
            addInputRow(form, input, name);
        }

        // A form of their own, so that the inputs' longest caption leaves the answers their
        // room: two groups' numbers past ten million need all of it.
        auto *results = new QFormLayout;
        results->setContentsMargins({});
        results->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        form->addRow(results);
        Answers answers{};
        answers.answer = addAnswerRow(results, qtText(question.answerCaption), name + u"Answer"_s,
                                      answerTexts(question));
        answers.recruit = addAnswerRow(results, qtText(captions::recruitAnswer),
                                       name + u"Recruit"_s, recruitTexts(question));
        answers.warning = newWarning(name + u"Warning"_s, page);
        results->addRow(answers.warning);
        answers.details = newNote(name + u"Details"_s, page);
        results->addRow(answers.details);
        answers.rounding = newNote(name + u"Rounding"_s, page);
        results->addRow(answers.rounding);
        answers.note = newNote(name + u"Note"_s, page);
        results->addRow(answers.note);
        // Pushed once for each question, in the loop's order, to keep the index shared with
        // mp::questions().
        m_answers.push_back(answers);
    }
    // Added last, so the tab's index has to equal the value of Question::Obtained.
    createObtainedPage();
}

void PlanningWnd::createObtainedPage()
{
    const QString name = qtText(mp::nameOf(mp::Question::Obtained));
    auto *page = new QWidget;
    page->setObjectName(name + u"Page"_s);
    m_questions->addTab(page, qtText(mp::tabOf(mp::Question::Obtained)));
    auto *form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // Shared inputs already have a box above the tabs and get no second one here.
    for (const Input input : mp::obtainedInputs()) {
        if (mp::specOf(input).shared)
            continue;
        if (input == Input::SecondObtainedAlpha)
            addComparisonRow(form);
        addInputRow(form, input, name);
    }

    // Wide enough for the longest limits and coverage, and for the model's words.
    const QStringList intervalTexts{waiting, qtText(mp::invalidText),
                                    u"\u2212.999 to \u2212.999; covers 99.9\u00A0%"_s};
    // Fails the build when a method is added without a field. It checks the number alone: the
    // names below must also stand in the order of allIntervalMethods, as the two are paired by
    // index.
    static_assert(mp::allIntervalMethods.size() == 3, "a field's name for each method");
    const std::array fields{u"Feldt"_s, u"Bonett"_s, u"NormalTheory"_s};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        m_obtained.intervals.push_back(
            addAnswerRow(form, qtText(mp::intervalCaption(mp::allIntervalMethods[i])),
                         name + fields[i], intervalTexts));
    }
    m_obtained.rounding = newNote(name + u"Rounding"_s, page);
    form->addRow(m_obtained.rounding);
    m_obtained.nullTest = addAnswerRow(form, qtText(mp::nullTestCaption), name + u"NullTest"_s,
                                       {waiting, qtText(mp::invalidText)});
    m_obtained.difference
        = addAnswerRow(form, qtText(mp::differenceCaption), name + u"Difference"_s,
                       {waiting, qtText(mp::invalidText)});

    QPushButton *open = newButton(qtText(captions::openScores), u"openScores"_s, page);
    QPushButton *paste = newButton(qtText(captions::pasteScores), u"pasteScores"_s, page);
    QPushButton *use = newButton(qtText(captions::useForPlanning), u"useForPlanning"_s, page);
    connect(open, &QPushButton::clicked, this, &PlanningWnd::askForScores);
    connect(paste, &QPushButton::clicked, this, &PlanningWnd::pasteScores);
    connect(use, &QPushButton::clicked, this, &PlanningWnd::useForPlanning);
    form->addRow(buttonRow({open, paste, use}));
    m_obtained.scoresMessage = newNote(u"scoresMessage"_s, page);
    form->addRow(m_obtained.scoresMessage);

    // Ctrl+V on the tab reads pasted scores, wherever the focus is but in a box that takes text.
    page->installEventFilter(this);
    // Run once the page is complete, as children made later would not be watched. The spin boxes
    // are given the filter again by the constructor, which does not make it run twice: Qt keeps
    // one entry for the same filter.
    for (QWidget *child : page->findChildren<QWidget *>())
        child->installEventFilter(this);
    // The tab bar is no child of the page, yet it has the focus just after the tab is clicked.
    m_questions->tabBar()->installEventFilter(this);
}

bool PlanningWnd::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends a ShortcutOverride before the key press. A widget that accepts it gets the key
    // itself, and the menus' shortcuts do not see it.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (key && qobject_cast<QAbstractSpinBox *>(watched)) {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (press->matches(QKeySequence::Undo) || press->matches(QKeySequence::Redo)) {
            // Left to the window's Undo and Redo, which the box's line edit would take first.
            event->ignore();
            // True keeps the override from the box, whose line edit would accept it. As the event
            // was ignored, Qt goes on to the window's own Undo and Redo.
            return event->type() == QEvent::ShortcutOverride;
        }
    }
    // Everything but Paste on the Obtained tab outside a spin box goes its usual way.
    if (!key || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)
        || shownQuestion() != mp::Question::Obtained || qobject_cast<QAbstractSpinBox *>(watched))
        return TopLevelWindow::eventFilter(watched, event);
    // A field that can be edited keeps its own Paste. The answers are line edits as well, but
    // read-only, so on them the key reads scores.
    if (const auto *field = qobject_cast<QLineEdit *>(watched); field && !field->isReadOnly())
        return TopLevelWindow::eventFilter(watched, event);
    // Taken before the Edit menu's Paste, which has nowhere to paste here.
    if (event->type() == QEvent::KeyPress)
        pasteScores();
    // The filter sees the key twice. Accepting the override claims it, and the key press that
    // follows is the one that reads the scores, so they are read once.
    event->accept();
    return true;
}

void PlanningWnd::addComparisonRow(QFormLayout *form)
{
    m_comparison = addChoiceRow(form, u"obtainedComparison"_s, captions::secondAlpha);
    for (const mp::Comparison comparison : mp::allComparisons)
        m_comparison->addItem(qtText(mp::comparisonText(comparison)), int(comparison));
    // The rows are shown or hidden first, as the comparison decides whether the difference has
    // one, and the values follow.
    connect(m_comparison, &QComboBox::currentIndexChanged, this, [this] {
        m_inputs.comparison = mp::Comparison(m_comparison->currentData().toInt());
        showChoices();
        recompute();
        planChanged();
    });
}

void PlanningWnd::addCriterionRow(QFormLayout *form)
{
    m_criterion = addChoiceRow(form, u"precisionCriterion"_s, captions::criterion);
    for (const mp::Criterion criterion : mp::allCriteria)
        m_criterion->addItem(qtText(mp::criterionText(criterion)), int(criterion));
    // Renews the choices before the answers: the criterion chosen decides whether the assurance
    // box is enabled.
    connect(m_criterion, &QComboBox::currentIndexChanged, this, [this] {
        m_inputs.criterion = mp::Criterion(m_criterion->currentData().toInt());
        showChoices();
        recompute();
        planChanged();
    });
}

void PlanningWnd::addDesignRow(QFormLayout *form)
{
    m_design = addChoiceRow(form, u"twoAlphasDesign"_s, captions::design);
    for (const mp::Design design : mp::allDesigns)
        m_design->addItem(qtText(mp::designText(design)), int(design));
    connect(m_design, &QComboBox::currentIndexChanged, this, [this] {
        // Unlike the other choices this one goes through showPlan(), because withDesign() gives
        // back a whole plan and the boxes have to be filled from it.
        showPlan(mp::withDesign(plan(), mp::Design(m_design->currentData().toInt())));
    });
}

void PlanningWnd::addInputRow(QFormLayout *form, Input input, const QString &page)
{
    const mp::InputSpec &spec = mp::specOf(input);
    // An input on two pages needs two names. Page "power" and input "items" would give
    // "powerItems"; above the tabs it would be "items" alone.
    const QString name = page.isEmpty() ? qtText(spec.name) : page + capitalised(spec.name);
    QWidget *const parent = form->parentWidget();
    auto *box = new NumberBox(spec, parent);
    QWidget *field = box;
    // The window keeps one m_tails, one m_sides and one m_confidence, so a single box may take
    // this branch: a second would replace the pointers to the first one's widgets.
    if (spec.takesTails) {
        field = new QWidget(parent);
        field->setObjectName(name + u"Row"_s);
        auto *row = new QHBoxLayout(field);
        row->setContentsMargins({});
        // The box leaves the page for the row's own widget, so its parent's layout is no longer
        // the form. showChoices() reckons with that.
        box->setParent(field);
        row->addWidget(box);
        // An interval has two sides whatever the tests use: where the question asks for one,
        // the choice gives way to words that say so.
        m_sides = new QStackedWidget(field);
        m_tails = newChoice(u"tails"_s, qtText(captions::tails), m_sides);
        for (const mp::Tails tails : {mp::Tails::Two, mp::Tails::One})
            m_tails->addItem(qtText(mp::tailsText(tails)), int(tails));
        connect(m_tails, &QComboBox::currentIndexChanged, this, [this] {
            m_inputs.tails = mp::Tails(m_tails->currentData().toInt());
            recompute();
            planChanged();
        });
        auto *twoSided = new QLabel(qtText(captions::twoSided), m_sides);
        twoSided->setObjectName(u"twoSided"_s);
        // Added first and second, these are the indexes 0 and 1 that questionChanged() chooses
        // between.
        m_sides->addWidget(m_tails);
        m_sides->addWidget(twoSided);
        m_sides->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(m_sides);
        m_confidence = new QLabel(field);
        m_confidence->setObjectName(u"confidence"_s);
        m_confidence->hide();
        row->addWidget(m_confidence);
        row->addStretch();
    }
    box->setObjectName(name);
    form->addRow(newCaption(qtText(spec.caption), name + u"Caption"_s, box, parent), field);
    // After newCaption(), which has just given the box its caption as accessible name.
    box->setAccessibleName(qtText(spec.accessibleName));
    // The box is listed with the question of its page, or with none when it stands above the tabs.
    // The methods that fill, enable or explain boxes all go through this list.
    m_boxes.push_back(
        {input, box, page.isEmpty() ? std::nullopt : mp::questionOfName(page.toStdString())});
    // The box is passed along so that setInput() can leave the one being typed in alone.
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, input, box](double value) { setInput(input, value, box); });
    connect(box, &NumberBox::problemChanged, this,
            [this, box](const QString &problem) { setProblem(box, problem); });
    // The box puts its value back before it emits this. The other way round, setInput() would
    // clear the note as the value changed and it would never be seen.
    connect(box, &NumberBox::kept, this, [this](const QString &note) {
        m_note = note;
        showInputMessage();
    });
}

QLineEdit *PlanningWnd::addAnswerRow(QFormLayout *form, const QString &caption, const QString &name,
                                     const QStringList &texts)
{
    QWidget *const parent = form->parentWidget();
    // A read-only field rather than a label: screen readers read its text as its value, under
    // its caption, and hear it change.
    auto *answer = new QLineEdit(parent);
    answer->setObjectName(name);
    answer->setReadOnly(true);
    QFont bold = answer->font();
    bold.setBold(true);
    answer->setFont(bold);
    // Wide enough for every text it can show, so that none is cut; the two spaces stand for
    // the field's inner margins.
    QStyleOptionFrame option;
    option.initFrom(answer);
    option.lineWidth = answer->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, answer);
    // Measured after the font is set, because bold text is wider.
    const QFontMetrics metrics = answer->fontMetrics();
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text + u"  "_s));
    const QSize text(widest, metrics.height());
    // The style adds the frame and margins to the width of the text. Setting the text's width
    // alone would cut the longest one.
    answer->setMinimumWidth(
        answer->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, answer).width());
    form->addRow(newCaption(caption, name + u"Caption"_s, answer, parent), answer);
    return answer;
}

void PlanningWnd::createReport(QWidget *parent)
{
    QGroupBox *group = newGroup(qtText(captions::report), u"reportGroup"_s, parent);
    parent->layout()->addWidget(group);
    auto *layout = new QVBoxLayout(group);
    m_report = new ReadOnlyText(group);
    m_report->setObjectName(u"report"_s);
    m_report->setAccessibleName(qtText(captions::report));
    // Otherwise Tab would stay in the text and never reach the button below.
    m_report->setTabChangesFocus(true);
    // Room for a report of a few lines, at the platform's font.
    m_report->setMinimumHeight(m_report->fontMetrics().lineSpacing() * 6);
    layout->addWidget(m_report);
    QPushButton *copy = newButton(qtText(captions::copyReport), u"copyReport"_s, group);
    connect(copy, &QPushButton::clicked, this, &PlanningWnd::copyReport);
    layout->addLayout(buttonRow({copy}));
}

void PlanningWnd::createReferences(QWidget *parent)
{
    QGroupBox *sources = newGroup(u"References"_s, u"referencesGroup"_s, parent);
    parent->layout()->addWidget(sources);
    auto *sourcesLayout = new QVBoxLayout(sources);
    auto *list = new QLabel(qtText(mp::referencesHtml()), sources);
    list->setObjectName(u"references"_s);
    list->setTextFormat(Qt::RichText);
    list->setWordWrap(true);
    makeReadable(list);
    sourcesLayout->addWidget(list);
}

mp::Question PlanningWnd::shownQuestion() const
{
    // A tab widget without tabs reports index -1, which is taken as the first question.
    return mp::Question(std::max(m_questions->currentIndex(), 0));
}

const mp::QuestionSpec &PlanningWnd::currentQuestion() const
{
    // m_planning is the last question shown other than Obtained. The chart, the table and the
    // simulation so keep a question to work on while that tab is open.
    return mp::specOf(m_planning);
}

// An input shown on two pages is one value: both boxes follow it.
void PlanningWnd::setInput(Input input, double value, const NumberBox *changed)
{
    m_inputs[input] = value;
    // A new value overtakes the note about the one that was kept.
    m_note.clear();
    showInputMessage();
    for (const auto &[shown, box, page] : m_boxes) {
        // Setting a value rewrites the text, so the box being typed in is left alone.
        if (shown == input && box != changed) {
            // Without this the other box would report the value as its own change, and the whole
            // round would run again from there.
            const QSignalBlocker quiet(box);
            box->setValue(value);
        }
    }
    recompute();
    planChanged();
}

void PlanningWnd::setProblem(const NumberBox *box, const QString &problem)
{
    // Removed and added again rather than changed in place: a box has at most one entry, and the
    // latest problem stands last, where showInputMessage() looks.
    std::erase_if(m_problems, [box](const auto &pending) { return pending.first == box; });
    if (!problem.isEmpty()) {
        m_problems.emplace_back(box, problem);
        m_note.clear();
    }
    showInputMessage();
    // The first problem turns the answers to the waiting text, and the end of the last one brings
    // them back.
    recompute();
}

// A text being typed that is no value comes first; then values that do not fit together; then
// what leaving a box kept.
void PlanningWnd::showInputMessage()
{
    const QString clash = qtText(mp::inputsProblem(shownQuestion(), m_inputs));
    const QString message = !m_problems.empty() ? m_problems.back().second
        : !clash.isEmpty()                      ? clash
                                                : m_note;
    // A screen reader hears a message once, when its text changes, and not again at each key that
    // leaves it the same.
    const bool news = !message.isEmpty() && message != m_inputMessage->text();
    m_inputMessage->setText(message);
    m_inputMessage->setVisible(!message.isEmpty());
    if (news) {
        QAccessibleEvent alert(m_inputMessage, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

// The choices as the question shown reads them: the same subjects have one method, the assurance
// counts for its criterion alone, and a design shows its own inputs.
void PlanningWnd::showChoices()
{
    const mp::Question shown = shownQuestion();
    const std::optional<mp::Method> fixed = mp::fixedMethod(shown, m_inputs);
    m_method->setEnabled(!fixed && mp::readsMethod(shown));
    {
        // The method a question fixes is shown but not taken: with the signal blocked
        // m_inputs.method keeps the user's choice, which returns with the next question that reads
        // it.
        const QSignalBlocker quiet(m_method);
        m_method->setCurrentIndex(m_method->findData(int(fixed.value_or(m_inputs.method))));
    }
    // A page's boxes follow its own question, the boxes above every question the one shown.
    for (const auto &[input, box, page] : m_boxes) {
        box->setEnabled(mp::isEnabled(page.value_or(shown), input, m_inputs));
        // The cast gives null for the box that shares its row with the tails choice, whose parent
        // has a horizontal layout. That row, and the boxes above the tabs, stay visible.
        if (auto *form = qobject_cast<QFormLayout *>(box->parentWidget()->layout()); form && page)
            form->setRowVisible(box, mp::isShown(input, m_inputs));
    }
    if (auto *form = qobject_cast<QFormLayout *>(m_obtained.difference->parentWidget()->layout()))
        form->setRowVisible(m_obtained.difference, m_inputs.comparison != mp::Comparison::None);
}

// After the study there is no chart, table or simulation, but the items of the scores read.
void PlanningWnd::questionChanged()
{
    const mp::Question shown = shownQuestion();
    const bool planning = shown != mp::Question::Obtained;
    if (planning)
        m_planning = shown;
    const mp::QuestionSpec &question = currentQuestion();
    // Index 1 is the label that says two-sided, index 0 the choice of tails.
    m_sides->setCurrentIndex(planning && question.sides == mp::Sides::Two ? 1 : 0);
    // As wide as what it shows, so that the confidence beside it follows without a gap.
    for (int i = 0; i < m_sides->count(); ++i) {
        // A stacked widget is as large as its largest page. Ignored takes the hidden page out of
        // that reckoning, and updateGeometry() has the row laid out again.
        m_sides->widget(i)->setSizePolicy(i == m_sides->currentIndex() ? QSizePolicy::Preferred
                                                                       : QSizePolicy::Ignored,
                                          QSizePolicy::Preferred);
    }
    m_sides->updateGeometry();
    showChoices();
    showInputMessage();
    m_simulation->setVisible(planning);
    m_chart->setVisible(planning);
    m_table->setVisible(planning);
    m_items->setVisible(!planning);
    // Given the planning question even when these panels have just been hidden, so that they are
    // ready when it is shown again.
    m_simulation->setQuestion(question);
    m_chart->setQuestion(question);
    m_table->setQuestion(question);
    showConfidence();
    showReport();
    // The question is part of the plan, so a change of tab is weighed like any other change. While
    // showPlan() runs, this call returns at once.
    planChanged();
}

// Every tab's answers, so that a tab shows its answer as soon as it is chosen; the chart, the
// table and the report of the tab shown.
void PlanningWnd::recompute()
{
    // One unfinished text anywhere makes all the answers wait, since m_inputs does not hold what
    // is being typed and they would belong to other numbers than those on the screen.
    const bool valid = m_problems.empty();
    const std::optional<mp::TestQuestion> calculator = m_calculator();
    const bool calculatorShowsThis = calculator && *calculator == mp::testQuestion(m_inputs);
    const auto specs = mp::questions();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const mp::QuestionSpec &question = specs[i];
        const mp::Answer answer = question.answer(m_inputs);
        // m_answers was filled in the order of mp::questions(), so the same index serves both.
        const Answers &labels = m_answers[i];
        for (const auto &[field, text] :
             {std::pair{labels.answer, valid ? qtText(mp::answerText(answer)) : waiting},
              std::pair{labels.recruit,
                        valid ? qtText(mp::recruitText(mp::recruitOf(answer, m_inputs)))
                              : waiting}}) {
            field->setText(text);
            // setText() leaves the cursor at the end, and a text longer than the field would show
            // its tail. This brings its beginning into view.
            field->home(false);
        }
        const mp::Question shown = question.question;
        // An empty text hides a note, so while a value is unfinished none is left standing from
        // the values before.
        showNote(labels.warning, valid ? qtText(mp::warningOf(shown, m_inputs)) : QString());
        showNote(labels.details, valid ? detailsText(shown, m_inputs) : QString());
        showNote(labels.rounding, valid ? qtText(mp::roundingNoteOf(shown, m_inputs)) : QString());
        // The note speaks of the calculator, so only while it shows these values.
        showNote(labels.note,
                 valid && calculatorShowsThis ? qtText(question.note(m_inputs)) : QString());
    }
    showObtained(valid);
    showConfidence();
    m_simulation->setInputs(m_inputs);
    m_chart->setInputs(m_inputs);
    m_table->setInputs(m_inputs);
    showReport();
}

void PlanningWnd::showConfidence()
{
    const QString confidence = qtText(mp::confidenceText(shownQuestion(), m_inputs));
    m_confidence->setText(confidence);
    m_confidence->setVisible(!confidence.isEmpty());
}

void PlanningWnd::showObtained(bool valid)
{
    // The fields were pushed in the order of allIntervalMethods, which pairs them by index.
    for (std::size_t i = 0; i < mp::allIntervalMethods.size(); ++i) {
        m_obtained.intervals[i]->setText(
            valid ? qtText(mp::intervalText(m_inputs, mp::allIntervalMethods[i])) : waiting);
    }
    m_obtained.nullTest->setText(valid ? qtText(mp::nullTestText(m_inputs)) : waiting);
    m_obtained.difference->setText(valid ? qtText(mp::differenceText(m_inputs)) : waiting);
    // These two were measured for the waiting and invalid texts alone, so a longer result may not
    // fit and has to show its start.
    for (QLineEdit *field : {m_obtained.nullTest, m_obtained.difference})
        field->home(false);
    showNote(m_obtained.rounding,
             valid ? qtText(mp::roundingNoteOf(mp::Question::Obtained, m_inputs)) : QString());
}

void PlanningWnd::showReport()
{
    m_report->setText(m_problems.empty() ? qtText(mp::planReport(plan())) : waiting + u'.');
}

void PlanningWnd::calculatorChanged()
{
    // The calculator is no part of the plan, so nothing is stored, marked as changed or made an
    // undo step. Its values decide whether the notes on the answers appear.
    recompute();
}

Plan PlanningWnd::plan() const
{
    // Put together from the controls on each call, in the order of the Plan's fields. A change
    // made to m_inputs or a panel is in the next result without further ado.
    return {m_inputs, shownQuestion(), m_table->setups(), m_table->recruiting(),
            m_simulation->setup()};
}

void PlanningWnd::showPlan(const Plan &plan)
{
    // Put back to what it was rather than to false, so that a call within another leaves the outer
    // one still quiet.
    const bool wasShowing = std::exchange(m_showing, true);
    m_inputs = plan.inputs;
    for (const auto &[input, box, page] : m_boxes) {
        // The inputs are already in place. A signal from a box would start recompute() with half
        // of the boxes filled.
        const QSignalBlocker quiet(box);
        box->setValue(m_inputs[input]);
    }
    for (const auto &[choice, value] : {std::pair{m_tails, int(m_inputs.tails)},
                                        {m_criterion, int(m_inputs.criterion)},
                                        {m_design, int(m_inputs.design)},
                                        {m_comparison, int(m_inputs.comparison)}}) {
        const QSignalBlocker quiet(choice);
        choice->setCurrentIndex(choice->findData(value));
    }
    // Should one of these setters signal a change, planChanged() returns on m_showing, and the
    // half-shown plan is neither stored nor made a step.
    m_table->setSetups(plan.tables);
    m_table->setRecruiting(plan.tablesRecruit);
    m_simulation->setSetup(plan.simulation);
    {
        // Blocked because questionChanged() is called below in any case: it has to run even when
        // the tab stays the same and the widget would signal nothing.
        const QSignalBlocker quiet(m_questions);
        m_questions->setCurrentIndex(int(plan.question));
    }
    questionChanged();
    recompute();
    // Before planChanged(), which would otherwise return without marking, storing or recording the
    // new plan.
    m_showing = wasShowing;
    planChanged();
}

// Kept when the typing pauses, so that a crash loses at most the last changes; marked as
// unsaved while it differs from its file.
void PlanningWnd::planChanged()
{
    if (m_showing)
        return;
    m_rememberSoon->start();
    // Compared in full, so that a change taken back by hand clears the mark again.
    setWindowModified(plan() != m_savedPlan);
    showFileName();
    recordStep();
}

void PlanningWnd::recordStep()
{
    if (m_stepping)
        return;
    auto *box = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget());
    if (box && isAncestorOf(box)) {
        if (m_editing != box) {
            commitStep();
            m_editing = box;
            // Queued, so that a box going back to its value from before is part of the step.
            connect(
                box, &QAbstractSpinBox::editingFinished, this,
                [this, box] {
                    // By the time the queued call runs another box may be the one edited, and its
                    // edit is not this one's to end.
                    if (m_editing == box)
                        commitStep();
                },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        showUndoState();
        return;
    }
    commitStep();
}

void PlanningWnd::commitStep(const QString &name)
{
    // Ends the edit in progress, so that showUndoState() no longer offers it as a value being
    // typed.
    m_editing.clear();
    const Plan now = plan();
    // The model decides what counts as a step; a plan that differs in nothing it counts adds none
    // to the stack.
    if (mp::isStep(m_committed, now)) {
        const QString text = name.isEmpty() ? qtText(mp::stepText(m_committed, now)) : name;
        // An edit leaves the file alone, hence no file states. The stack takes ownership of the
        // step and drops those that could have been redone.
        m_undo->push(new PlanStep(this, text, m_committed, now, std::nullopt, std::nullopt));
    }
    // Moved on even when no step was made, so that a difference too small to be one does not turn
    // up in the next.
    m_committed = now;
    showUndoState();
}

void PlanningWnd::applyStep(std::string_view name, const std::function<void()> &change)
{
    // An edit still open becomes a step of its own first. Otherwise undoing the command would take
    // the typed value back with it.
    commitStep();
    const Plan before = plan();
    const FileState fileBefore = fileState();
    {
        // showPlan() ends in planChanged(), which would record a step without the file. That is
        // held back and the step made by hand below.
        const QScopedValueRollback quiet(m_stepping, true);
        change();
    }
    const Plan after = plan();
    const FileState fileAfter = fileState();
    // Opening a file whose plan equals the one shown is still a step, as the path differs and Undo
    // has to bring the earlier one back.
    const bool fileChanged
        = fileBefore.path != fileAfter.path || fileBefore.saved != fileAfter.saved;
    if (mp::isStep(before, after) || fileChanged) {
        m_undo->push(new PlanStep(this, qtText(name), before, after,
                                  fileChanged ? std::optional(fileBefore) : std::nullopt,
                                  fileChanged ? std::optional(fileAfter) : std::nullopt));
    }
    m_committed = after;
    showUndoState();
}

PlanningWnd::FileState PlanningWnd::fileState() const
{
    return {m_filePath, m_fileOwned, m_savedPlan};
}

// The simulation's latest result stays: it runs on its own inputs, not the plan's steps.
void PlanningWnd::showStep(const Plan &stepped, const std::optional<FileState> &file)
{
    const QScopedValueRollback quiet(m_stepping, true);
    // The file's part comes first, because showPlan() ends by comparing the plan with m_savedPlan
    // and writing the file's name in the title.
    if (file) {
        m_filePath = file->path;
        m_fileOwned = file->owned;
        m_savedPlan = file->saved;
    }
    // plan() is read here before showPlan() replaces what is shown, which is how the latest
    // simulation result is carried into the older plan.
    showPlan(mp::withLatestResult(stepped, plan()));
    // Read back rather than copied from the step, which may hold another simulation result.
    m_committed = plan();
}

void PlanningWnd::undo()
{
    // Turns the value being typed into a step, so that the undo below takes back that value and
    // not the step before it.
    if (m_editing)
        commitStep();
    m_undo->undo();
}

void PlanningWnd::redo()
{
    // If the value being typed makes a step, pushing it drops the steps that could be redone, and
    // the call below does nothing.
    if (m_editing)
        commitStep();
    m_undo->redo();
}

// A value being typed is a step already: Undo takes it back.
void PlanningWnd::showUndoState()
{
    // The stack does not know an edit that is still open, so its name and its Undo come from
    // comparing the plans.
    const bool typing = m_editing && mp::isStep(m_committed, plan());
    const QString undone = typing ? qtText(mp::stepText(m_committed, plan())) : m_undo->undoText();
    const bool canUndo = typing || m_undo->canUndo();
    m_undoAction->setEnabled(canUndo);
    m_undoAction->setText(qtText(mp::undoCaption(canUndo ? undone.toStdString() : "")));
    // Off while a value is typed, since committing that value would drop what could be redone.
    const bool canRedo = !typing && m_undo->canRedo();
    m_redoAction->setEnabled(canRedo);
    m_redoAction->setText(qtText(mp::redoCaption(canRedo ? m_undo->redoText().toStdString() : "")));
}

void PlanningWnd::showFileName()
{
    const QString name
        = m_filePath.isEmpty() ? u"Untitled plan"_s : QFileInfo(m_filePath).fileName();
    // Qt shows its mark for unsaved changes at [*] while the window is modified, and nothing there
    // otherwise.
    setWindowTitle(u"%1[*] — Planning"_s.arg(name));
}

QSettings::Status PlanningWnd::storePlan() const
{
    QSettings kept = storedSettings();
    kept.setValue(planKey, planFile(plan()));
    kept.setValue(savedKey, planFile(m_savedPlan));
    kept.setValue(fileKey, m_filePath);
    // Without it the values would be written some time later, and status() could not yet tell
    // whether that failed.
    kept.sync();
    return kept.status();
}

// Not modal: it comes at a pause in the typing, and the typing may go on.
void PlanningWnd::remember()
{
    // The exchange runs only when storing failed, so the message comes once for this window and
    // not at each pause in the typing.
    if (storePlan() == QSettings::NoError || std::exchange(m_settingsFailed, true))
        return;
    auto *box
        = new QMessageBox(QMessageBox::Warning, u"Planning"_s,
                          qtText(pf::settingsUnwritten(
                              QDir::toNativeSeparators(storedSettings().fileName()).toStdString())),
                          QMessageBox::Ok, this);
    box->setObjectName(u"settingsUnwritten"_s);
    box->setTextFormat(Qt::PlainText);
    // open() returns at once, and the box frees itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Asks what to do with unsaved changes; false when the user would rather keep working.
bool PlanningWnd::maybeSave()
{
    if (!isWindowModified())
        return true;
    const auto answer = QMessageBox::question(
        this, u"Planning"_s,
        u"The plan has changes that are not saved. Save them before it closes?"_s,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save:
        // A save that failed or was cancelled gives false, which stops the caller, so the unsaved
        // plan stays on the screen.
        return save();
    case QMessageBox::Discard:
        return true;
    // Cancel, and closing the question without an answer.
    default:
        return false;
    }
}

// Without a dialog only over the file this window opened or saved, and only while it still
// holds a plan or nothing: anything else there may be someone's other work.
bool PlanningWnd::save()
{
    // The file is read again at each save, as it may have been replaced since. If it now holds
    // something else, the user is asked for a name instead.
    if (m_fileOwned && holdsAPlanOrNothing(m_filePath))
        return savePlan(m_filePath);
    return saveAs();
}

bool PlanningWnd::saveAs()
{
    // With its full path the dialog starts in the file's own folder; the bare name starts in the
    // folder last used.
    const QString suggested = m_filePath.isEmpty() ? u"plan.tarnikplan"_s : m_filePath;
    const QString path
        = askWhereToSave(this, u"Save Plan As"_s, suggested, planFilter, planExtension);
    return !path.isEmpty() && savePlan(path);
}

bool PlanningWnd::savePlan(const QString &path)
{
    // Taken once, so that the plan written and the plan remembered as saved are the same.
    const Plan shown = plan();
    if (!saveOrSay(this, u"Save Plan"_s, path,
                   [&shown](const QString &to) { return writeFile(to, planFile(shown)); }))
        return false;
    // Reached once the file is written. A failed save leaves the path, the saved plan and the
    // modified mark as they were.
    m_filePath = path;
    m_fileOwned = true;
    m_savedPlan = shown;
    addRecent(path);
    // The plan is the same but what it is compared with has changed: this clears the modified mark
    // and shows the new name.
    planChanged();
    return true;
}

void PlanningWnd::newPlan()
{
    if (!maybeSave())
        return;
    // The file's fields change inside the function, because applyStep() compares them before and
    // after to let Undo bring the old file back too.
    applyStep(mp::newPlanStep, [this] {
        m_filePath.clear();
        m_fileOwned = false;
        // The example counts as saved, so a new plan can be left again without a question until it
        // is changed.
        m_savedPlan = examplePlan();
        m_items->clear();
        showPlan(m_savedPlan);
    });
}

void PlanningWnd::askToOpen()
{
    if (!maybeSave())
        return;
    const QString folder
        = m_filePath.isEmpty() ? startFolder() : QFileInfo(m_filePath).absolutePath();
    const QString path = askWhichToOpen(this, u"Open Plan"_s, folder, planFilter);
    if (!path.isEmpty())
        openPlan(path);
}

bool PlanningWnd::replacePlan(const QString &path, const Plan &read)
{
    // For a plan the caller has already read: it asks about unsaved changes itself, where
    // openPlan() leaves that to askToOpen() and openRecent().
    if (!maybeSave())
        return false;
    showOpened(path, read);
    return true;
}

// The plan shown is replaced only by one read whole and accepted.
bool PlanningWnd::openPlan(const QString &path)
{
    // Read in full before anything changes, so that a file that cannot be used leaves the present
    // plan, path and undo steps alone.
    const PlanReading reading = readPlanFile(path);
    if (!reading.plan) {
        sayCannotOpenPlan(this, path, reading.problem);
        return false;
    }
    showOpened(path, *reading.plan);
    return true;
}

void PlanningWnd::showOpened(const QString &path, const Plan &read)
{
    // Captures by reference are enough here, as applyStep() calls the function before it returns.
    applyStep(mp::openPlanStep, [&] {
        m_filePath = path;
        m_fileOwned = true;
        m_savedPlan = read;
        m_items->clear();
        showPlan(m_savedPlan);
    });
    addRecent(path);
}

// The calculator's five values replace the plan's; the rest of the plan stays.
void PlanningWnd::useCalculator()
{
    const std::optional<mp::TestQuestion> calculator = m_calculator();
    if (!calculator)
        return;
    Plan changed = plan();
    changed.inputs = mp::withCalculator(changed.inputs, *calculator);
    applyStep(mp::calculatorStep, [&] { showPlan(changed); });
}

void PlanningWnd::copyReport() const
{
    // As the model wrote it, with the no-break spaces that keep "10 %" together.
    QGuiApplication::clipboard()->setText(m_report->text());
}

bool PlanningWnd::mayPrint(const QString &title)
{
    // An unfinished text would put values on paper that differ from those in the boxes.
    if (m_problems.empty())
        return true;
    sayPlainly(this, title, qtText(captions::printWaits));
    return false;
}

#ifdef TARNIK_PRINTING
void PlanningWnd::printPlan()
{
    const QString title = qtText(captions::printPlan).chopped(1);
    if (!mayPrint(title))
        return;
    const PrintedPlan printed
        = printedPlan(plan(), m_filePath, m_chart->chart(), m_table->answers());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(qtText(printed.sheet.title));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(u"printDialog"_s);
    // Zero from paintPlan() means nothing could be painted. A cancelled dialog says nothing and
    // never gets that far.
    if (dialog.exec() == QDialog::Accepted && paintPlan(&printer, printed) == 0)
        sayPlainly(this, title, qtText(captions::printFailed));
}
#else
// A Qt without Print Support prints through the system's PDF viewer: the plan as a PDF in the
// temporary folder, opened there.
void PlanningWnd::printPlan()
{
    const QString title = qtText(captions::printPlan).chopped(1);
    if (!mayPrint(title))
        return;
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(qtText(captions::fileName(shownQuestion(), "plan", "pdf")));
    const bool written = saveOrSay(this, title, path, [this](const QString &to) {
        return writePlanPdf(to,
                            printedPlan(plan(), m_filePath, m_chart->chart(), m_table->answers()));
    });
    // A PDF that was not written has already been reported by saveOrSay(), so there is one message
    // at most.
    if (written && !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        sayPlainly(
            this, title,
            qtText(captions::noViewerForPrint(QDir::toNativeSeparators(path).toStdString())));
    }
}
#endif

void PlanningWnd::exportPlan()
{
    const QString title = qtText(captions::exportPlanPdf).chopped(1);
    if (!mayPrint(title))
        return;
    const QString path
        = askWhereToSave(this, title, qtText(captions::fileName(shownQuestion(), "plan", "pdf")),
                         qtText(captions::pdfFilter), u"pdf"_s);
    if (path.isEmpty())
        return;
    // The result is not needed: saveOrSay() has told the user of a failure, and an export changes
    // neither the plan nor its file.
    saveOrSay(this, title, path, [this](const QString &to) {
        return writePlanPdf(to,
                            printedPlan(plan(), m_filePath, m_chart->chart(), m_table->answers()));
    });
}

void PlanningWnd::askForScores()
{
    const QString path = askWhichToOpen(this, qtText(captions::openScores).chopped(1),
                                        startFolder(), qtText(captions::scoresFilter));
    if (!path.isEmpty())
        readScoresFile(path);
}

void PlanningWnd::pasteScores()
{
    const QString text = QGuiApplication::clipboard()->text();
    // Also the case when the clipboard holds something other than text, such as an image.
    if (text.isEmpty()) {
        setScoresMessage(qtText(captions::noScoresPasted));
        return;
    }
    readScoresText(text);
}

namespace {

// Works from its argument and touches no widget or member of the window, as it has to when it runs
// inside the background job.
ScoresRead analysed(const QByteArray &bytes)
{
    const ms::ScoresReading reading = ms::readScores(std::string_view(bytes.data(), bytes.size()));
    if (!reading.scores)
        return {std::nullopt, qtText(reading.problem)};
    return {ms::analyse(*reading.scores), {}};
}

} // namespace

void PlanningWnd::readScoresFile(const QString &path)
{
    // The path is captured by value because the job may still run after this call has returned.
    // The file is read in there too, not just analysed.
    readScores([path] {
        const FileReading file = readOrdinaryFile(path, ms::largestScoresFile, ms::scoresWords);
        ScoresRead read = file.problem.isEmpty() ? analysed(file.bytes)
                                                 : ScoresRead{std::nullopt, file.problem};
        // Whether the file could not be read or its contents made no sense, the message names the
        // file. Pasted text has no name to add.
        if (!read.analysis)
            read.problem = qtText(ms::cannotRead(QDir::toNativeSeparators(path).toStdString(),
                                                 read.problem.toStdString()));
        return read;
    });
}

void PlanningWnd::readScoresText(const QString &text)
{
    readScores([bytes = text.toUtf8()] { return analysed(bytes); });
}

// A large file takes a moment: the window goes on answering meanwhile.
void PlanningWnd::readScores(std::function<ScoresRead()> read)
{
    // Made the first time scores are read and used again after that. An empty result brings no
    // scores and no message.
    if (!m_scoresJob) {
        m_scoresJob = std::make_unique<BackgroundJob<ScoresRead>>(
            u"scores"_s, [this](std::optional<ScoresRead> done) {
                if (done)
                    scoresRead(*done);
            });
    }
    setScoresMessage(qtText(captions::readingScores));
    m_scoresJob->start(
        [read = std::move(read)](QPromise<ScoresRead> &) { return std::optional(read()); });
}

void PlanningWnd::scoresRead(const ScoresRead &read)
{
    // Scores that cannot be read leave the plan and the table of items as they were.
    if (!read.analysis) {
        setScoresMessage(read.problem);
        return;
    }
    // Shown before the inputs are tried: scores can be analysed and still give values the plan
    // does not take, and their items are worth seeing all the same.
    m_items->setAnalysis(*read.analysis);
    const mp::ScoresTaken taken = mp::withScores(m_inputs, *read.analysis);
    if (!taken.inputs) {
        setScoresMessage(qtText(taken.problem));
        return;
    }
    // The plan as it is now, not as it was when the reading began, so that changes made in the
    // meantime are kept.
    Plan changed = plan();
    changed.inputs = *taken.inputs;
    applyStep(mp::scoresStep, [&] { showPlan(changed); });
    setScoresMessage(qtText(ms::readingText(*read.analysis)));
}

void PlanningWnd::setScoresMessage(const QString &message)
{
    QLabel *label = m_obtained.scoresMessage;
    label->setText(message);
    label->setVisible(!message.isEmpty());
    // Sent even when the text is the same as before, so that a second try with the same outcome is
    // heard as well.
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void PlanningWnd::useForPlanning()
{
    Plan changed = plan();
    changed.inputs = mp::usedForPlanning(m_inputs);
    // Goes through applyStep(), so that one Undo brings back all the inputs it replaced.
    applyStep(mp::planningStep, [&] { showPlan(changed); });
}
