#pragma once

#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/itemscores.h"
#include "model/questions.h"
#include "windows/planning/backgroundjob.h"
#include "windows/planning/plan.h"
#include "windows/toplevel.h"

class ChartPanel;
class HelpWnd;
class QAbstractSpinBox;
class QAction;
class QMenu;
class QMenuBar;
class ItemPanel;
class NumberBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QUndoStack;
class ReadOnlyText;
class SimulationPanel;
class TablePanel;

// Item scores read off the GUI thread: their analysis, or why there is none.
struct ScoresRead
{
    std::optional<model::scores::ScoresAnalysis> analysis;
    QString problem;
};

// Planning a study beyond the calculator's one question: a tab for each of the model's
// planning questions, answered at every change, with a chart along one input, a table over
// two and a report to copy. The plan is kept from one run to the next and in plan files. A
// window with layouts, following the platform's font and scale.
class PlanningWnd final : public TopLevelWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlanningWnd)
public:
    // What the calculator shows now, or nothing when it is not open.
    using Calculator = std::function<std::optional<model::planning::TestQuestion>()>;

    // The plan of the last run; in the first run, the calculator's question, or the example
    // when the calculator's alphas are still equal.
    explicit PlanningWnd(Calculator calculator);
    // A change not yet kept is kept now.
    ~PlanningWnd() override;
    // The open window, or a new one, shown.
    static PlanningWnd *instance(Calculator calculator);

    Plan plan() const;
    // The plan file shown, or empty for a plan never saved.
    QString filePath() const { return m_filePath; }
    // Shows the plan in the file, or says why it cannot and changes nothing; false then.
    bool openPlan(const QString &path);
    // The plan already read from the file at path, as Open Plan shows it: after asking about
    // unsaved changes; false when the user would rather keep working.
    bool replacePlan(const QString &path, const Plan &read);
    // Saves the plan as that file, or says why it cannot; false then.
    bool savePlan(const QString &path);

    // Whether the window was open when the last run ended, to open it again at the start.
    static bool wasOpenAtQuit();
    // Keeps it so, where the window closes only because the run ends.
    static void keepOpenForNextRun();

    // What the calculator shows has changed.
    void calculatorChanged();
    // Reads item scores from the file at path, or from text, off the GUI thread, into the
    // Obtained alpha question; says why where they cannot be read.
    void readScoresFile(const QString &path);
    void readScoresText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Answers
    {
        QLineEdit *answer;
        QLineEdit *recruit;
        QLabel *warning; // where the answer gives less than was asked
        QLabel *details; // what the answer rests on
        QLabel *rounding; // beside the first power or chance
        QLabel *note;
    };

    // What a step back or forth puts back besides the plan: the file it is in.
    struct FileState
    {
        QString path;
        bool owned;
        Plan saved;
    };
    friend class PlanStep;

    void createMenus();
    void createEditItems(QMenuBar *bar);
    // The plans last opened or saved, newest first, as the Plan menu lists them.
    static QStringList recentPlans();
    void showRecent();
    void showHelp();
    void explainControls();
    void addRecent(const QString &path);
    void openRecent(const QString &path);
    void createInputs(QWidget *parent);
    void createStudyInputs(QWidget *parent);
    void createQuestions(QWidget *parent);
    void createObtainedPage();
    void addComparisonRow(QFormLayout *form);
    void createReport(QWidget *parent);
    void createReferences(QWidget *parent);
    void addCriterionRow(QFormLayout *form);
    void addDesignRow(QFormLayout *form);
    void addInputRow(QFormLayout *form, model::planning::Input input, const QString &page);
    QLineEdit *addAnswerRow(QFormLayout *form, const QString &caption, const QString &name,
                            const QStringList &texts);

    model::planning::Question shownQuestion() const;
    // The planning question shown, or the last one shown while Obtained alpha is.
    const model::planning::QuestionSpec &currentQuestion() const;
    void setInput(model::planning::Input input, double value, const NumberBox *changed);
    void setProblem(const NumberBox *box, const QString &problem);
    void showInputMessage();
    void showChoices();
    void questionChanged();
    void recompute();
    void showReport();
    void showObtained(bool valid);
    void showConfidence();
    void askForScores();
    void pasteScores();
    void readScores(std::function<ScoresRead()> read);
    void scoresRead(const ScoresRead &read);
    void setScoresMessage(const QString &message);
    void useForPlanning();
    void showPlan(const Plan &plan);
    void showOpened(const QString &path, const Plan &read);
    void planChanged();
    // A change of the plan becomes a step to undo once its value is committed: a box's when it
    // is left or Enter is pressed, anything else at once.
    void recordStep();
    void commitStep(const QString &name = {});
    // Runs a command that replaces the plan, and perhaps its file, as one named step.
    void applyStep(std::string_view name, const std::function<void()> &change);
    void showStep(const Plan &plan, const std::optional<FileState> &file);
    FileState fileState() const;
    void undo();
    void redo();
    void showUndoState();
    void showFileName();
    // Keeps the plan for the next run; says once if the settings cannot be written.
    void remember();
    QSettings::Status storePlan() const;

    bool maybeSave();
    bool save();
    bool saveAs();
    void newPlan();
    void askToOpen();
    void useCalculator();
    void copyReport() const;
    // The plan on paper only as the window shows it: none while a box waits for a valid value.
    bool mayPrint(const QString &title);
    // Through Qt's print dialog, or the system's PDF viewer where Qt has no Print Support.
    void printPlan();
    void exportPlan();

    Calculator m_calculator;
    model::planning::Inputs m_inputs;
    struct Box
    {
        model::planning::Input input;
        NumberBox *box;
        std::optional<model::planning::Question> page; // none for a box above every question
    };
    std::vector<Box> m_boxes;
    std::vector<std::pair<const NumberBox *, QString>> m_problems; // boxes with invalid text
    QString m_note; // what leaving a box kept, until the next change
    QComboBox *m_tails = nullptr;
    QComboBox *m_method = nullptr;
    QComboBox *m_criterion = nullptr;
    QComboBox *m_design = nullptr;
    QComboBox *m_comparison = nullptr;
    QLabel *m_confidence = nullptr; // beside the rate, on the questions with an interval
    QStackedWidget *m_sides = nullptr; // the tails, or words that say the interval has two sides
    QLabel *m_inputMessage = nullptr;
    QTabWidget *m_questions = nullptr;
    std::vector<Answers> m_answers; // one for each planning question
    model::planning::Question m_planning = model::planning::Question::Test; // its last tab
    struct Obtained
    {
        std::vector<QLineEdit *> intervals; // in allIntervalMethods' order
        QLineEdit *nullTest;
        QLineEdit *difference;
        QLabel *rounding;
        QLabel *scoresMessage;
    };
    Obtained m_obtained{};
    ItemPanel *m_items = nullptr;
    std::unique_ptr<BackgroundJob<ScoresRead>> m_scoresJob;
    ReadOnlyText *m_report = nullptr;
    SimulationPanel *m_simulation = nullptr;
    ChartPanel *m_chart = nullptr;
    TablePanel *m_table = nullptr;
    QString m_filePath;
    // The file was opened or saved by this window: a path remembered from an earlier run may
    // name another file by now, so it gets no save without a dialog.
    bool m_fileOwned = false;
    QTimer *m_rememberSoon = nullptr; // a pause in the typing
    bool m_settingsFailed = false; // and the user has been told
    Plan m_savedPlan; // as in its file, or as it started
    bool m_showing = false; // a whole plan is being shown: no change of the user's yet
    QUndoStack *m_undo = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QMenu *m_recent = nullptr;
    QPointer<HelpWnd> m_help;
    Plan m_committed; // as the last step left it
    QPointer<QAbstractSpinBox> m_editing; // a box whose value is not committed yet
    bool m_stepping = false; // a command or a step back or forth is showing its plan
    bool m_sized = false;
};
