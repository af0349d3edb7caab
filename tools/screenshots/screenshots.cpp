// Shows the windows as a user meets them and saves a picture of each, frame included,
// into the folder given on the command line. Run it under an X server with a window manager
// (tools/screenshots/take does). With --plan, writes the planning window's example plan as
// Export Plan as PDF writes it, on any platform (tools/screenshots/take-print draws its first
// page).

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <string_view>

#include "app/startup.h"
#include "app/tarnik.h"
#include "model/questions.h"
#include "shell/menu.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/answerchart.h"
#include "windows/planning/answertable.h"
#include "windows/planning/planningwnd.h"
#include "windows/planning/planprint.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

namespace {

void save(QWidget *window, const QString &path)
{
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("%s did not come up", window->metaObject()->className());
    QTest::qWait(500); // the window manager's frame
    const QRect frame = window->frameGeometry();
    const QPixmap shot
        = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (!shot.save(path))
        qFatal("Cannot write %s", qPrintable(path));
}

void setSliders(const ControlWnd *control,
                std::initializer_list<std::pair<const char *, int>> positions)
{
    for (const auto &[name, value] : positions)
        control->findChild<QSlider *>(QString::fromLatin1(name))->setValue(value);
}

// "twoAlphas" as "two-alphas".
QString fileName(std::string_view name)
{
    QString text;
    for (const char c : name) {
        const QChar letter = QChar::fromLatin1(c);
        if (letter.isUpper())
            text += u'-';
        text += letter.toLower();
    }
    return text;
}

// The planning window with the example of its report: k 5, .70 against .80, .05, .85, and 10 %
// dropout.
PlanningWnd *examplePlanning(const ControlWnd *control)
{
    setSliders(
        control,
        {{"kSlider", 5}, {"rSlider", 70}, {"oSlider", 80}, {"Type1Slider", 3}, {"Type2Slider", 6}});
    Menu::instance().item(u"PlanningMenuItem"_s)->trigger();
    PlanningWnd *planning = openWindow<PlanningWnd>();
    planning->findChild<QDoubleSpinBox *>(u"dropout"_s)->setValue(10);
    return planning;
}

int writePlan(const PlanningWnd *planning, const QString &path)
{
    const QString problem
        = writePlanPdf(path,
                       printedPlan(planning->plan(), planning->filePath(),
                                   planning->findChild<AnswerChart *>(u"chart"_s),
                                   planning->findChild<AnswerTable *>(u"answerTable"_s)));
    if (!problem.isEmpty()) {
        QTextStream(stderr) << "Cannot write " << path << ": " << problem << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<Tarnik> app = Startup::EarlyStartup(argc, argv);
    const bool plan = argc == 3 && std::string_view(argv[1]) == "--plan";
    if (argc != 2 && !plan) {
        QTextStream(stderr) << "usage: tarnik_screenshots <folder> | --plan <file.pdf>\n";
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[argc - 1]);
    const QDir folder(target);

    // The planning window shows the calculator's question, not a plan kept from another run.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    if (plan) {
        QTest::keyClick(splash, Qt::Key_Space);
        const int written = writePlan(examplePlanning(openWindow<ControlWnd>()), target);
        destroyAllWindows();
        return written;
    }
    save(splash, folder.filePath(u"splash.png"_s));

    QTest::keyClick(splash, Qt::Key_Space);
    ControlWnd *control = openWindow<ControlWnd>();
    // The first row of the published table.
    setSliders(
        control,
        {{"kSlider", 2}, {"rSlider", 70}, {"oSlider", 80}, {"Type1Slider", 2}, {"Type2Slider", 8}});
    save(control, folder.filePath(u"control.png"_s));

    Menu::instance().item(u"InfoMenuItem"_s)->trigger();
    save(openWindow<InfoWnd>(), folder.filePath(u"info.png"_s));

    PlanningWnd *planning = examplePlanning(control);
    auto *questions = planning->findChild<QTabWidget *>(u"questions"_s);
    for (const model::planning::QuestionSpec &question : model::planning::questions()) {
        questions->setCurrentIndex(int(question.question));
        save(planning, folder.filePath(u"planning-%1.png"_s.arg(fileName(question.name))));
    }

    // After the study: thirty subjects' scores on five items, pasted as a spreadsheet gives them.
    QString scores = u"q1\tq2\tq3\tq4\tq5\n"_s;
    for (int subject = 0; subject < 30; ++subject) {
        const int trait = subject * 7 % 5;
        QStringList row;
        for (int item = 0; item < 5; ++item)
            row.append(QString::number(
                std::clamp(trait + item % 3 - 1 + (subject * (item + 2) * 7 + item) % 3, 1, 5)));
        scores += row.join(u'\t') + u'\n';
    }
    planning->readScoresText(scores);
    if (!QTest::qWaitFor([planning] {
            return planning->plan().inputs[model::planning::Input::ObtainedSubjects] == 30;
        }))
        qFatal("The item scores were not read");
    questions->setCurrentIndex(int(model::planning::Question::Obtained));
    save(planning, folder.filePath(u"planning-obtained.png"_s));

    destroyAllWindows();
    return 0;
}
