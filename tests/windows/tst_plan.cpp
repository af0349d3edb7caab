/*
 * These tests pin down the plan file: what planFile writes, what readPlan and readPlanFile accept,
 * and the words they refuse with. Most of them take the text of an example plan, edit its JSON and
 * hand the bytes to readPlan, whose result holds either a plan or a problem. Two tests work on
 * real paths instead, for which make puts a file, folder, pipe or link into a temporary folder.
 * The last two cover how long text is cut for a message and how the list of recent plans is kept.
 * The test class has no members, so the tests share no state through it and can run singly.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "model/planfiles.h"
#include "windows/planning/parts.h"
#include "windows/planning/plan.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace pf = model::planfiles;

namespace {

// What a test puts at a path before a plan is read from it or saved over it.
enum class OnDisk { Nothing, Plan, PlanOfOneMiB, Notes, LargerThanAPlan, Folder, Pipe, LinkToZero };

// Makes it at path; false where this system has no such thing.
bool make(OnDisk what, const QString &path)
{
    // Counts as made when the file opened and took all the bytes. The QFile closes as the lambda
    // returns, so the content is on its way to disk before a test opens the same path.
    const auto write = [&path](const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // There is no default case, so a compiler can warn when a new kind of OnDisk is given no
    // branch here.
    switch (what) {
    case OnDisk::Nothing:
        return true;
    case OnDisk::Plan:
        return write(planFile(examplePlan()));
    // leftJustified pads on the right and leaves a longer array as it is, so the file has exactly
    // the largest size allowed as long as the example itself is shorter than that.
    case OnDisk::PlanOfOneMiB:
        // JSON lets a plan end in white space.
        return write(planFile(examplePlan()).leftJustified(pf::largestPlan, ' '));
    case OnDisk::Notes:
        return write("Notes for the protocol\n");
    case OnDisk::LargerThanAPlan:
        // Twice the limit: 2 x 1,048,576 = 2,097,152 bytes, the number the row "a 2 MiB file"
        // expects in the message. The content is still a plan followed by spaces, so the size is
        // the one thing to refuse it for.
        return write(planFile(examplePlan()).leftJustified(2 * pf::largestPlan, ' '));
    case OnDisk::Folder:
        return QDir().mkpath(path);
    case OnDisk::Pipe:
#ifdef Q_OS_UNIX
        // mkfifo makes the name without opening it, so nothing blocks here. Opening it for reading
        // would wait until some process opens it for writing.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
        return false;
#endif
    case OnDisk::LinkToZero:
#ifdef Q_OS_UNIX
        // A symbolic link: the path itself lies in the temporary folder like an ordinary file, and
        // what it is shows when the link is followed.
        return QFile::link(u"/dev/zero"_s, path);
#else
        return false;
#endif
    }
    // No enumerator gets here, as each case returns; the line serves compilers that want a value
    // on every path.
    return false;
}

// A plan that differs from the example in every part a file holds.
Plan changedPlan()
{
    // Starting from the example keeps the plan valid. A field added to the file should be changed
    // here too, or the round trip can't tell a value that was read from one that was filled in.
    Plan plan = examplePlan();
    plan.question = mp::Question::Precision;
    plan.inputs.tails = mp::Tails::One;
    plan.inputs[mp::Input::Items] = 12;
    plan.inputs[mp::Input::Dropout] = 12.5;
    plan.inputs[mp::Input::Width] = 0.125;
    plan.inputs[mp::Input::Subjects] = 10'000'000;
    plan.inputs.method = mp::Method::Approximation;
    plan.inputs.criterion = mp::Criterion::Assurance;
    plan.inputs[mp::Input::Assurance] = 0.9;
    plan.tablesRecruit = true;
    // Tables are found by the question's number. A range is from, to and step, so this one runs
    // over the alphas .5, .6, .7, .8, .9 and the widths .05 to .30 in six steps.
    plan.tables[std::size_t(mp::Question::Precision)]
        = {mp::Input::PlanningAlpha, {0.5, 0.9, 0.1}, mp::Input::Width, {0.05, 0.3, 0.05}};
    // The result is left empty for now and filled in last, because simulationCheck works from the
    // plan as it stands when called. An input changed after that call could leave a result that
    // belongs to another question than the plan's.
    plan.simulation = {.replications = 2000,
                       .items = model::simulation::Items::FivePointSkewed,
                       .seed = 2'147'483'647,
                       .inReport = true,
                       .result = {}};
    plan.inputs.design = mp::Design::SameSubjects;
    plan.inputs[mp::Input::SizeRatio] = 2.5;
    plan.inputs[mp::Input::Correlation] = 0.6;
    plan.inputs[mp::Input::ScaleItems2] = 20;
    // The result of a check as a run of it would count, its question the plan's own.
    plan.simulation.result = model::simulation::SimulationRun{
        mp::simulationCheck(plan).value(), {.replications = 2000, .covered = 1890, .narrow = 1004}};
    return plan;
}

// The example's file with one field replaced, as a damaged or edited file would have it.
QByteArray withField(const QString &path, const QJsonValue &value)
{
    // Going through JSON rather than replacing text keeps the file well formed, so that a refusal
    // is due to the field and not to broken syntax.
    QJsonObject file = QJsonDocument::fromJson(planFile(examplePlan())).object();
    // One key names a field of the file itself, as "format"; two name a field of an object in it,
    // as "inputs/nullAlpha", which splits into "inputs" and "nullAlpha". Deeper paths are not
    // handled: a third key would be ignored.
    const QStringList keys = path.split(u'/');
    if (keys.size() == 1) {
        // insert replaces a value already there. A null QJsonValue is written as null, so the key
        // stays in the file without a usable value.
        file.insert(keys[0], value);
    } else {
        // toObject returns a copy, so the changed object has to be put back into the file below or
        // the edit would be lost.
        QJsonObject inner = file.value(keys[0]).toObject();
        inner.insert(keys[1], value);
        file.insert(keys[0], inner);
    }
    return QJsonDocument(file).toJson();
}

// A plan as format 1 wrote it, before the method, the criterion and the assurance.
constexpr char formatOnePlan[] = R"({
    "format": 1,
    "tarnik": "2.0",
    "question": "precision",
    "tails": "two-tailed",
    "inputs": {"items": 5, "typeOneRate": 0.05, "dropout": 20, "nullAlpha": 0.7,
               "alternativeAlpha": 0.8, "power": 0.85, "subjects": 139, "planningAlpha": 0.75,
               "width": 0.15, "alpha1": 0.7, "alpha2": 0.8},
    "tables": {},
    "tablesRecruit": false
})";

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table of rows
// for the slot of the same name, which then runs once for each row.
class tst_Plan : public QObject
{
    Q_OBJECT
private slots:
    void aFileGivesBackThePlan();
    void theFileSaysWhatItIs();
    void refusedWithTheReason_data();
    void refusedWithTheReason();
    void aPlanFromBeforeAQuestionStartsItsTableAfresh();
    void choicesGoBackAsSaved_data();
    void choicesGoBackAsSaved();
    void aFormatOnePlanAnswersAsItDid();
    void aTwoGroupsPlanOpensAsIndependentGroups();
    void onlyAPlanSizedOrdinaryFileIsRead_data();
    void onlyAPlanSizedOrdinaryFileIsRead();
    void savingOverLosesNothing_data();
    void savingOverLosesNothing();
    void quotedTextIsCut_data();
    void quotedTextIsCut();
    void recentPlansKeepTheNewestOnce();
};

void tst_Plan::aFileGivesBackThePlan()
{
    // The example alone would not do: a reader that dropped a field and fell back on its starting
    // value could still give the example back. The changed plan shows such a loss.
    for (const Plan &plan : {examplePlan(), changedPlan()}) {
        const PlanReading reading = readPlan(planFile(plan));
        // QVERIFY2 leaves the test when there is no plan, so the dereference below is reached with
        // a plan in hand, and the failure prints the reader's own reason.
        QVERIFY2(reading.plan, qPrintable(reading.problem));
        QVERIFY(*reading.plan == plan);
    }
}

void tst_Plan::theFileSaysWhatItIs()
{
    // The keys and words are spelled out here instead of being read back with readPlan. If writer
    // and reader both renamed one, the round trip would still pass while plans already saved
    // stopped opening.
    const QJsonObject file = QJsonDocument::fromJson(planFile(changedPlan())).object();
    // The current format number. It goes with the row "a newer format" below, which uses the next
    // one, 6; both have to move when the format does.
    QCOMPARE(file.value(u"format"_s).toInt(), 5);
    QCOMPARE(file.value(u"tarnik"_s).toString(), u"3.0"_s);
    QCOMPARE(file.value(u"question"_s).toString(), u"precision"_s);
    QCOMPARE(file.value(u"tails"_s).toString(), u"one-tailed"_s);
    QCOMPARE(file.value(u"method"_s).toString(), u"approximation"_s);
    QCOMPARE(file.value(u"criterion"_s).toString(), u"assurance"_s);
    QCOMPARE(file.value(u"inputs"_s).toObject().value(u"items"_s).toDouble(), 12.0);
    QCOMPARE(file.value(u"inputs"_s).toObject().value(u"assurance"_s).toDouble(), 0.9);
    QCOMPARE(file.value(u"design"_s).toString(), u"same subjects"_s);
    QCOMPARE(file.value(u"inputs"_s).toObject().value(u"sizeRatio"_s).toDouble(), 2.5);
}

void tst_Plan::refusedWithTheReason_data()
{
    // Each row holds the bytes of a file and a telling part of the refusal, not necessarily the
    // whole message.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");

    QTest::newRow("not JSON") << QByteArray("{\"format\": 1, ") << u"it is damaged"_s;
    QTest::newRow("empty") << QByteArray() << u"it is damaged"_s;
    QTest::newRow("JSON of something else")
        << QByteArray("{\"name\": \"x\"}") << u"it is not a Tarnik plan"_s;
    // Just the format number changes, so the file still names 3.0 as its program version, and the
    // message quotes both.
    QTest::newRow("a newer format")
        << withField(u"format"_s, 6) << u"it was saved by a newer Tarnik (3.0, plan format 6)"_s;
    QTest::newRow("a design of no known name")
        << withField(u"design"_s, u"paired"_s)
        << u"its design is none of \"independent\", \"same subjects\""_s;
    QTest::newRow("an alpha past its limits")
        << withField(u"inputs/nullAlpha"_s, 1.5)
        << u"Alpha under the null hypothesis is 1.5; it must be from .001 to .999"_s;
    // The expected text stops at the lower limit, so this row does not depend on the upper one.
    QTest::newRow("items past their limits")
        << withField(u"inputs/items"_s, 5000) << u"Number of items is 5000; it must be from 2"_s;
    // 5.5 lies between whole numbers that are allowed, so it is not the range that refuses it but
    // the demand for a whole number.
    QTest::newRow("half an item") << withField(u"inputs/items"_s, 5.5)
                                  << u"Number of items is 5.5; it must be a whole number"_s;
    QTest::newRow("a value missing") << withField(u"inputs/width"_s, QJsonValue())
                                     << u"the value of Width of the interval is missing"_s;
    QTest::newRow("a value in words")
        << withField(u"inputs/power"_s, u"high"_s) << u"the value of Power is missing"_s;
    QTest::newRow("an unknown question")
        << withField(u"question"_s, u"reliability"_s) << u"names no question"_s;
    QTest::newRow("allowing for dropout in words")
        << withField(u"tablesRecruit"_s, u"yes"_s) << u"allow for dropout"_s;
    QTest::newRow("a method of its own") << withField(u"method"_s, u"simulation"_s)
                                         << u"its method is none of \"exact\", \"approximation\""_s;
    // In the current format a missing criterion is an error. A format 1 file, which could not have
    // one, is given the two-stage criterion instead, as aFormatOnePlanAnswersAsItDid checks.
    QTest::newRow("no criterion") << withField(u"criterion"_s, QJsonValue())
                                  << u"its criterion is none of"_s;
    // .995 lies between the largest assurance allowed, .99, and 1, so a check against 1 alone
    // would let it through.
    QTest::newRow("an assurance past its limits")
        << withField(u"inputs/assurance"_s, 0.995)
        << u"Assurance is 0.995; it must be from .50 to .99"_s;
    QTest::newRow("tails in words of its own")
        << withField(u"tails"_s, u"both"_s) << u"its tails are neither"_s;
    // The ranges are sound and the columns run over an input the question has, so the refusal can
    // come from nothing but the width in the rows.
    QTest::newRow("a table over an input its question does not read")
        << withField(
               u"tables/test"_s,
               QJsonObject{
                   {u"rows"_s,
                    QJsonObject{{u"input"_s, u"width"_s},
                                {u"from"_s, 0.1},
                                {u"to"_s, 0.2},
                                {u"step"_s, 0.1}}},
                   {u"columns"_s,
                    QJsonObject{
                        {u"input"_s, u"items"_s}, {u"from"_s, 5}, {u"to"_s, 10}, {u"step"_s, 5}}}})
        << u"the rows of the Test table run over no input of that question"_s;
    // Here the rows run over an input the question does read, and from and step are in order; the
    // slip is to, 7.5 in place of .75.
    QTest::newRow("a table range past what can be typed")
        << withField(
               u"tables/test"_s,
               QJsonObject{
                   {u"rows"_s,
                    QJsonObject{{u"input"_s, u"alternativeAlpha"_s},
                                {u"from"_s, 0.75},
                                {u"to"_s, 7.5},
                                {u"step"_s, 0.05}}},
                   {u"columns"_s,
                    QJsonObject{
                        {u"input"_s, u"items"_s}, {u"from"_s, 5}, {u"to"_s, 10}, {u"step"_s, 5}}}})
        << u"the rows of the Test table have no to from 0 to 1"_s;
}

void tst_Plan::refusedWithTheReason()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    // readPlan has to give no plan and a reason together. contains lets a row name the part of the
    // message that matters to it.
    const PlanReading reading = readPlan(file);
    QVERIFY(!reading.plan);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
}

void tst_Plan::aPlanFromBeforeAQuestionStartsItsTableAfresh()
{
    // changedPlan has a Precision table unlike the example's, so finding the example's table after
    // reading proves that it was filled in and not kept from somewhere.
    QJsonObject file = QJsonDocument::fromJson(planFile(changedPlan())).object();
    QJsonObject tables = file.value(u"tables"_s).toObject();
    tables.remove(u"precision"_s);
    file.insert(u"tables"_s, tables);
    const PlanReading reading = readPlan(QJsonDocument(file).toJson());
    QVERIFY2(reading.plan, qPrintable(reading.problem));
    QVERIFY(reading.plan->tables[std::size_t(mp::Question::Precision)]
            == examplePlan().tables[std::size_t(mp::Question::Precision)]);
    // Just the missing table starts afresh; the plan's own inputs stay as saved.
    QCOMPARE(reading.plan->inputs[mp::Input::Width], 0.125);
}

// Before Two alphas, the Two groups question had one number of items and equal groups: its plan
// opens as independent groups with that number in each, group 2's items taking its table's.
void tst_Plan::aTwoGroupsPlanOpensAsIndependentGroups()
{
    // An old file is made from a current one by undoing what came later: the format number, the
    // question's name, the design and the inputs for two groups.
    QJsonObject file = QJsonDocument::fromJson(planFile(examplePlan())).object();
    file.insert(u"format"_s, 2);
    file.insert(u"question"_s, u"twoGroups"_s);
    file.remove(u"design"_s);
    QJsonObject inputs = file.value(u"inputs"_s).toObject();
    // With these gone the reader has to work them out from the single number of items and from the
    // groups being equal, instead of finding them in the file.
    for (const QString &added :
         {u"items1"_s, u"items2"_s, u"sizeRatio"_s, u"scaleItems1"_s, u"scaleItems2"_s,
          u"scaleAlpha1"_s, u"scaleAlpha2"_s, u"correlation"_s})
        inputs.remove(added);
    // The one number of items of the old question. Both Items1 and Items2 are expected to come out
    // as 8.
    inputs.insert(u"items"_s, 8);
    file.insert(u"inputs"_s, inputs);
    QJsonObject tables = file.value(u"tables"_s).toObject();
    // take removes the table under its new name and returns it, so the file holds it under the old
    // name alone, as a format 2 file would.
    tables.insert(u"twoGroups"_s, tables.take(u"twoAlphas"_s));
    QJsonObject table = tables.value(u"twoGroups"_s).toObject();
    // Columns over the items 4, 6 and 8. The plan read must show the same range over Items2, as
    // the old input has become one number for each group.
    table.insert(
        u"columns"_s,
        QJsonObject{{u"input"_s, u"items"_s}, {u"from"_s, 4}, {u"to"_s, 8}, {u"step"_s, 2}});
    tables.insert(u"twoGroups"_s, table);
    file.insert(u"tables"_s, tables);

    const PlanReading reading = readPlan(QJsonDocument(file).toJson());
    QVERIFY2(reading.plan, qPrintable(reading.problem));
    QCOMPARE(reading.plan->question, mp::Question::TwoAlphas);
    const mp::Inputs &read = reading.plan->inputs;
    QCOMPARE(read.design, mp::Design::Independent);
    QCOMPARE(read[mp::Input::Items1], 8.0);
    QCOMPARE(read[mp::Input::Items2], 8.0);
    QCOMPARE(read[mp::Input::SizeRatio], 1.0);
    const mp::TableSetup &twoAlphas = reading.plan->tables[std::size_t(mp::Question::TwoAlphas)];
    QCOMPARE(twoAlphas.columnInput, mp::Input::Items2);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    QCOMPARE(twoAlphas.columns, (mp::Range{4, 8, 2}));
    // Bonett's (2003) answer, as Two groups gave it whatever the method chosen for Test.
    QCOMPARE(read.method, mp::Method::Approximation);
    // With a size ratio of 1 the groups are equal: 252 + 252 = 504.
    QCOMPARE(mp::answerText(mp::specOf(mp::Question::TwoAlphas).answer(read)),
             "252 in group 1 and 252 in group 2 (504 subjects)");

    // A plan shown on another question keeps its method there.
    file.insert(u"question"_s, u"test"_s);
    // The two readings differ in nothing but the question the file names, so the switch to the
    // approximation above must depend on that question and not on the format alone.
    const PlanReading onTest = readPlan(QJsonDocument(file).toJson());
    QVERIFY2(onTest.plan, qPrintable(onTest.problem));
    QCOMPARE(onTest.plan->inputs.method, mp::Method::Exact);
}

void tst_Plan::choicesGoBackAsSaved_data()
{
    QTest::addColumn<mp::Method>("method");
    QTest::addColumn<mp::Criterion>("criterion");
    QTest::addColumn<double>("assurance");

    // The rows pair both methods with the three criteria, and take the assurance at .55, .8 and
    // .9.
    QTest::newRow("exact, two-stage") << mp::Method::Exact << mp::Criterion::TwoStage << 0.8;
    QTest::newRow("approximation, expected width")
        << mp::Method::Approximation << mp::Criterion::ExpectedWidth << 0.8;
    QTest::newRow("exact, assurance .90") << mp::Method::Exact << mp::Criterion::Assurance << 0.9;
    QTest::newRow("an assurance kept while another criterion is chosen")
        << mp::Method::Approximation << mp::Criterion::TwoStage << 0.55;
}

void tst_Plan::choicesGoBackAsSaved()
{
    QFETCH(mp::Method, method);
    QFETCH(mp::Criterion, criterion);
    QFETCH(double, assurance);
    Plan plan = examplePlan();
    plan.inputs.method = method;
    plan.inputs.criterion = criterion;
    plan.inputs[mp::Input::Assurance] = assurance;
    const PlanReading reading = readPlan(planFile(plan));
    QVERIFY2(reading.plan, qPrintable(reading.problem));
    // The choices are compared one by one before the whole plan, so that a failure names the one
    // that was lost; the last line could say no more than that the plans differ.
    QCOMPARE(reading.plan->inputs.method, method);
    QCOMPARE(reading.plan->inputs.criterion, criterion);
    QCOMPARE(reading.plan->inputs[mp::Input::Assurance], assurance);
    QVERIFY(*reading.plan == plan);
}

// Saved when the approximation was the only method, so it must reopen with the answers it had.
void tst_Plan::aFormatOnePlanAnswersAsItDid()
{
    const PlanReading reading = readPlan(QByteArray(formatOnePlan));
    QVERIFY2(reading.plan, qPrintable(reading.problem));
    const mp::Inputs &inputs = reading.plan->inputs;
    QCOMPARE(inputs.method, mp::Method::Approximation);
    QCOMPARE(inputs.criterion, mp::Criterion::TwoStage);
    // The file has no assurance, so the input takes the starting value from its specification
    // rather than 0.
    QCOMPARE(inputs[mp::Input::Assurance], mp::specOf(mp::Input::Assurance).starting);
    QCOMPARE(reading.plan->question, mp::Question::Precision);
    // Inputs the old file does hold are kept: its dropout is 20.
    QCOMPARE(inputs[mp::Input::Dropout], 20.0);
    // k 5, .70 against .80, a two-tailed .05 and power .85: the approximation's published 139
    // rather than the exact 135.
    QCOMPARE(mp::sampleSize(mp::testQuestion(inputs), inputs.method),
             (mp::SampleSize{mp::SampleSize::Outcome::Finite, 139}));
    // The "tables" object of the file is empty, so the questions all get the table they start
    // with.
    QVERIFY(reading.plan->tables == examplePlan().tables);
}

void tst_Plan::onlyAPlanSizedOrdinaryFileIsRead_data()
{
    QTest::addColumn<OnDisk>("what");
    QTest::addColumn<QString>("problem"); // empty when the plan is read

    QTest::newRow("a plan") << OnDisk::Plan << QString();
    // The limit itself is allowed: 1,048,576 bytes are read, and the spaces after the plan change
    // nothing in it.
    QTest::newRow("a plan of exactly 1 MiB") << OnDisk::PlanOfOneMiB << QString();
    QTest::newRow("a 2 MiB file")
        << OnDisk::LargerThanAPlan
        << u"it holds 2,097,152 bytes, more than a plan can (at most 1,048,576)"_s;
    QTest::newRow("a folder") << OnDisk::Folder << u"it is a folder, not a file"_s;
    // Reading either would wait for a writer or never end.
    QTest::newRow("a FIFO") << OnDisk::Pipe << u"it is a pipe, not a file"_s;
    QTest::newRow("a link to /dev/zero") << OnDisk::LinkToZero << u"it is a device, not a file"_s;
}

// Refused from what the file system says, before a byte is read: the call returns at once.
void tst_Plan::onlyAPlanSizedOrdinaryFileIsRead()
{
    QFETCH(OnDisk, what);
    QFETCH(QString, problem);
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"study.tarnikplan"_s);
    if (!make(what, path))
        QSKIP("Windows has no FIFOs and no /dev/zero");

    // Started after the file was made, so the time measured is that of readPlanFile and not of
    // writing up to 2 MiB.
    QElapsedTimer clock;
    clock.start();
    const PlanReading reading = readPlanFile(path);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // An empty problem in the row stands for a plan that must be read. Otherwise the message must
    // begin with the row's text, and may go on after it.
    if (problem.isEmpty()) {
        QVERIFY2(reading.plan, qPrintable(reading.problem));
        QVERIFY(*reading.plan == examplePlan());
    } else {
        QVERIFY(!reading.plan);
        QVERIFY2(reading.problem.startsWith(problem), qPrintable(reading.problem));
    }
}

void tst_Plan::savingOverLosesNothing_data()
{
    // The rows leave out the pipe and the link, which some systems lack, so the test can demand
    // that make succeeds instead of skipping.
    QTest::addColumn<OnDisk>("what");
    QTest::addColumn<bool>("losesNothing");

    QTest::newRow("nothing there") << OnDisk::Nothing << true;
    QTest::newRow("a plan") << OnDisk::Plan << true;
    QTest::newRow("notes") << OnDisk::Notes << false;
    QTest::newRow("a folder") << OnDisk::Folder << false;
    // The file begins with a whole plan, yet counts as something to lose: past the size limit it
    // is not taken for a plan.
    QTest::newRow("a file larger than a plan") << OnDisk::LargerThanAPlan << false;
}

void tst_Plan::savingOverLosesNothing()
{
    QFETCH(OnDisk, what);
    QFETCH(bool, losesNothing);
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"study.tarnikplan"_s);
    QVERIFY(make(what, path));
    QCOMPARE(holdsAPlanOrNothing(path), losesNothing);
}

void tst_Plan::quotedTextIsCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    // Alpha takes two bytes in UTF-8, and the text goes to quoted as UTF-8. A limit counted in
    // bytes would cut this text in half, so the row shows that characters are counted.
    const QString longest = QString(pf::longestQuoted, u'α');
    QTest::newRow("short") << u"3.0"_s << u"3.0"_s;
    QTest::newRow("exactly as long as a quote may be") << longest << longest;
    // The ellipsis counts towards the limit: one character less than the longest, plus the
    // ellipsis, is again the longest length.
    QTest::newRow("a character longer")
        << longest + u'β' << QString(pf::longestQuoted - 1, u'α') + u'…';
    // The tag is 3 characters, the ellipsis 1, which leaves longestQuoted - 4 for the rest. The
    // tag comes back as it was, neither escaped nor removed.
    QTest::newRow("far longer, as markup")
        << u"<b>"_s + QString(5000, u'x') << u"<b>"_s + QString(pf::longestQuoted - 4, u'x') + u'…';
}

void tst_Plan::quotedTextIsCut()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(qtText(pf::quoted(text.toStdString())), quoted);
}

void tst_Plan::recentPlansKeepTheNewestOnce()
{
    std::vector<std::string> recent;
    for (int i = 1; i <= 10; ++i)
        recent = pf::withRecent(recent, "/plans/" + std::to_string(i));
    // After 1 to 10 the list runs from 10 down to 3, so it holds 8 plans and the oldest two, 1 and
    // 2, have dropped off the end.
    QCOMPARE(recent.size(), pf::recentPlans);
    QCOMPARE(recent.front(), "/plans/10");
    QCOMPARE(recent.back(), "/plans/3");
    // Opened again, a plan moves to the top rather than appearing twice.
    recent = pf::withRecent(recent, "/plans/5");
    // Moving a plan that is already listed drops no other: the order is now 5, 10, 9, 8, 7, 6, 4,
    // 3.
    QCOMPARE(recent.size(), pf::recentPlans);
    QCOMPARE(recent[0], "/plans/5");
    QCOMPARE(recent[1], "/plans/10");
    QCOMPARE(std::count(recent.begin(), recent.end(), "/plans/5"), 1);
}

// The class with Q_OBJECT is defined in a source file, so the output of moc has to be included
// after it; without that the meta-object would not link.
QTEST_MAIN(tst_Plan)
#include "tst_plan.moc"
