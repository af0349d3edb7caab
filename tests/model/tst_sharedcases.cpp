/*
 * Replays JSON case files from the `:/cases/` resources through the planning and simulation model
 * and compares what comes back, mostly as finished text. Each data function turns the cases of one
 * file, or of one named part of it, into rows holding a `QJsonObject`, and the matching test
 * fetches that object as `c`. Helpers translate the names in the JSON into the model's inputs,
 * questions and choices. A file that cannot be opened, an empty case list or an unknown name ends
 * the whole run through `qFatal`, while a differing result fails just its own row.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <optional>

#include "model/plan.h"
#include "model/questions.h"
#include "model/simulation.h"
#include "model/sliderpositions.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

// The tables of cases the web build is held to, held here to the desktop's model: the same
// answers, reports, tables and readings of typed text.
class tst_SharedCases : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: `answers_data()` fills the rows, then `answers()` runs once
    // for each of them. A new test needs both names to match, or its rows are not found.
    void answers_data();
    void answers();
    void tables_data();
    void tables();
    void readings_data();
    void readings();
    void steps_data();
    void steps();
    void leaving_data();
    void leaving();
    void plans_data();
    void plans();
    void simulations_data();
    void simulations();
};

namespace {

QJsonDocument documentIn(const QString &file)
{
    QFile json(u":/cases/"_s + file);
    if (!json.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(json.fileName()));
    // Text that does not parse gives a null document here and not an error. Its array and object
    // are empty, so `casesIn()` is where such a file stops the run.
    return QJsonDocument::fromJson(json.readAll());
}

QJsonArray casesIn(const QString &file, const QString &part = {})
{
    const QJsonDocument document = documentIn(file);
    // With no part named, the root of the file must be the array itself. A missing part, a part
    // that is not an array and a malformed file all turn into an empty array, so the check below
    // catches each of them. Without it a test would have no rows to compare.
    const QJsonArray cases
        = part.isEmpty() ? document.array() : document.object().value(part).toArray();
    if (cases.isEmpty())
        qFatal("%s holds no cases %s", qPrintable(file), qPrintable(part));
    return cases;
}

// A row for each case of a file whose cases each name a question.
void addQuestionCases(const QString &file)
{
    QTest::addColumn<QJsonObject>("c");
    const QJsonArray cases = casesIn(file);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QJsonObject c = cases[i].toObject();
        // The index leads the row name because several cases can ask the same question; it keeps
        // the names distinct and points to the place in the file, counted from 0.
        QTest::addRow("%lld %s", qlonglong(i), qPrintable(c[u"question"_s].toString())) << c;
    }
}

std::string utf8(const QJsonValue &value)
{
    return value.toString().toStdString();
}

mp::Input inputNamed(const QJsonValue &name)
{
    const std::optional<mp::Input> input = mp::inputNamed(utf8(name));
    if (!input)
        qFatal("no input named %s", qPrintable(name.toString()));
    return *input;
}

const mp::QuestionSpec &questionNamed(const QJsonValue &name)
{
    const mp::QuestionSpec *question = mp::questionNamed(utf8(name));
    if (!question)
        qFatal("no question named %s", qPrintable(name.toString()));
    return *question;
}

// Works for any of the model's name tables, as the compiler deduces both the choice type and the
// length of the array. `qFatal` does not return, so no value is needed after the loop.
template<typename Choice, std::size_t count>
Choice choiceNamed(const std::array<mp::Named<Choice>, count> &names, const QJsonValue &name)
{
    for (const mp::Named<Choice> &named : names) {
        if (named.name == utf8(name))
            return named.choice;
    }
    qFatal("no choice named %s", qPrintable(name.toString()));
}

mp::Inputs inputsOf(const QJsonObject &plan)
{
    mp::Inputs inputs;
    const QJsonObject values = plan[u"values"_s].toObject();
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        // A value that is missing or not a number becomes NaN and not 0, so an input the case
        // leaves out cannot pass for a real zero.
        inputs[input] = values[QString::fromUtf8(mp::specOf(input).name)].toDouble(NAN);
    }
    // Anything but "one", a missing key included, reads as two tails, whereas an unknown method or
    // criterion stops the run.
    inputs.tails = plan[u"tails"_s] == u"one"_s ? mp::Tails::One : mp::Tails::Two;
    inputs.method = choiceNamed(mp::methodNames, plan[u"method"_s]);
    inputs.criterion = choiceNamed(mp::criterionNames, plan[u"criterion"_s]);
    // A plan without a design keeps the one a fresh `mp::Inputs` starts with.
    if (plan.contains(u"design"_s))
        inputs.design = choiceNamed(mp::designNames, plan[u"design"_s]);
    return inputs;
}

QStringList texts(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list.append(QString::fromStdString(line));
    return list;
}

} // namespace

void tst_SharedCases::answers_data()
{
    addQuestionCases(u"planning-cases.json"_s);
}

void tst_SharedCases::answers()
{
    QFETCH(QJsonObject, c);
    const mp::QuestionSpec &question = questionNamed(c[u"question"_s]);
    const mp::Inputs inputs = inputsOf(c[u"plan"_s].toObject());
    const mp::Answer answer = question.answer(inputs);
    QCOMPARE(QString::fromStdString(mp::answerText(answer)), c[u"answer"_s].toString());
    QCOMPARE(QString::fromStdString(mp::recruitText(mp::recruitOf(answer, inputs))),
             c[u"recruit"_s].toString());
    QCOMPARE(texts(mp::detailsOf(question.question, inputs)),
             c[u"details"_s].toVariant().toStringList());
    QCOMPARE(QString::fromStdString(question.report(inputs)), c[u"report"_s].toString());

    // The note speaks of the calculator, so a case gives it only with the calculator's sliders.
    const QJsonObject at = c[u"calculator"_s].toObject();
    // Stays empty for a case without slider positions, and such a case passes only if its own note
    // is empty or absent.
    QString note;
    if (!at.isEmpty()) {
        const model::SliderPosition position{.k = at[u"k"_s].toInt(),
                                             .r = at[u"r"_s].toInt(),
                                             .o = at[u"o"_s].toInt(),
                                             .type1 = at[u"type1"_s].toInt(),
                                             .power = at[u"power"_s].toInt()};
        // Makes sure the slider position asks the same question as the plan before the note is
        // compared; otherwise the note would be checked against a calculator set to something
        // else.
        QCOMPARE(mp::calculatorQuestion(position.inputs()), mp::testQuestion(inputs));
        note = QString::fromStdString(question.note(inputs));
    }
    QCOMPARE(note, c[u"note"_s].toString());
}

void tst_SharedCases::tables_data()
{
    addQuestionCases(u"table-cases.json"_s);
}

void tst_SharedCases::tables()
{
    QFETCH(QJsonObject, c);
    const mp::QuestionSpec &question = questionNamed(c[u"question"_s]);
    // The case gives just the dropout, the method and the two axes, so every other input comes
    // from the example question's starting values. Changing those changes the expected tables.
    mp::Inputs inputs = mp::startingInputs(mp::exampleQuestion());
    inputs[mp::Input::Dropout] = c[u"dropout"_s].toDouble();
    inputs.method = choiceNamed(mp::methodNames, c[u"method"_s]);
    const auto axis = [&](const QString &key) {
        const QJsonObject json = c[key].toObject();
        return std::pair{inputNamed(json[u"input"_s]),
                         mp::values({json[u"from"_s].toDouble(), json[u"to"_s].toDouble(),
                                     json[u"step"_s].toDouble()})};
    };
    const auto [rows, rowValues] = axis(u"rows"_s);
    const auto [columns, columnValues] = axis(u"columns"_s);
    const bool toRecruit = c[u"toRecruit"_s].toBool();
    // Filled row by row, with the columns running fastest: 2 rows by 3 columns give six cells, and
    // the first cell of the second row is at index 3. `tableText()` gets this flat list beside the
    // two lists of values, so the order of the loops matters.
    std::vector<mp::Answer> cells;
    for (const double row : rowValues) {
        for (const double column : columnValues)
            cells.push_back(mp::tableCell(question, inputs, rows, row, columns, column, toRecruit));
    }
    QCOMPARE(
        QString::fromStdString(mp::tableText(question, inputs, rows, rowValues, columns,
                                             columnValues, cells, toRecruit, mp::TableFormat::Csv)),
        c[u"csv"_s].toString());
}

void tst_SharedCases::readings_data()
{
    QTest::addColumn<QJsonObject>("c");
    // Iterating a `QJsonArray` yields reference objects, so each element is taken as a
    // `QJsonValue` of its own.
    for (const QJsonValue each : casesIn(u"input-cases.json"_s)) {
        const QJsonObject c = each.toObject();
        QTest::addRow("%s%s \"%s\"", qPrintable(c[u"input"_s].toString()),
                      c[u"table"_s].toBool() ? " table" : "", qPrintable(c[u"text"_s].toString()))
            << c;
    }
}

void tst_SharedCases::readings()
{
    QFETCH(QJsonObject, c);
    const mp::Input input = inputNamed(c[u"input"_s]);
    const mp::InputReading reading = mp::readInput(
        c[u"table"_s].toBool() ? mp::tableRangeSpec(input) : mp::specOf(input), utf8(c[u"text"_s]));
    const QString state = reading.state == mp::ReadState::Valid ? u"valid"_s
        : reading.state == mp::ReadState::Incomplete            ? u"incomplete"_s
                                                                : u"refused"_s;
    QCOMPARE(state, c[u"state"_s].toString());
    // Null in the case means that the text gives no number. It has to be written out: a missing
    // key is undefined and not null, and would be compared as 0.
    if (c[u"value"_s].isNull())
        QVERIFY(std::isnan(reading.value));
    else
        QCOMPARE(reading.value, c[u"value"_s].toDouble());
    QCOMPARE(QString::fromStdString(reading.problem), c[u"problem"_s].toString());
}

namespace {

mp::InputSpec boxSpec(const QJsonObject &c)
{
    const mp::Input input = inputNamed(c[u"input"_s]);
    return c[u"table"_s].toBool() ? mp::tableRangeSpec(input) : mp::specOf(input);
}

// The value a box's text stands for, which the case's values are written as.
double valueOf(const mp::InputSpec &spec, const QJsonValue &text)
{
    // Expected values go through the same reader as typed text, so both sides of a comparison
    // carry the same rounding.
    const mp::InputReading reading = mp::readInput(spec, utf8(text));
    if (reading.state != mp::ReadState::Valid)
        qFatal("%s is no value of %s", qPrintable(text.toString()), spec.name.data());
    return reading.value;
}

// `text` is the key of the field shown in the row name, "from" for the steps and "text" for the
// leaving cases.
void addBoxCases(const QString &part, const QString &text)
{
    QTest::addColumn<QJsonObject>("c");
    for (const QJsonValue each : casesIn(u"box-cases.json"_s, part)) {
        const QJsonObject c = each.toObject();
        QTest::addRow("%s%s %s", qPrintable(c[u"input"_s].toString()),
                      c[u"table"_s].toBool() ? " table" : "",
                      qPrintable(c[text].toVariant().toString()))
            << c;
    }
}

} // namespace

void tst_SharedCases::steps_data()
{
    addBoxCases(u"steps"_s, u"from"_s);
}

// A step lands on the very value its text reads as: .700 up by .100 is .800, not a hair below.
void tst_SharedCases::steps()
{
    QFETCH(QJsonObject, c);
    const mp::InputSpec spec = boxSpec(c);
    const double stepped
        = mp::steppedValue(spec, valueOf(spec, c[u"from"_s]), c[u"steps"_s].toInt());
    // `QCOMPARE` on doubles allows a small relative difference and would let .7999999999999999
    // pass for .8. Seventeen significant digits tell any two doubles apart, so comparing the texts
    // demands the exact value.
    QCOMPARE(QString::number(stepped, 'g', 17),
             QString::number(valueOf(spec, c[u"to"_s]), 'g', 17));
    // The value reached must also be one that holding leaves unchanged.
    QCOMPARE(mp::heldValue(spec, stepped), stepped);
}

void tst_SharedCases::leaving_data()
{
    addBoxCases(u"leaving"_s, u"text"_s);
}

void tst_SharedCases::leaving()
{
    QFETCH(QJsonObject, c);
    const mp::InputSpec spec = boxSpec(c);
    QCOMPARE(QString::fromStdString(
                 mp::keptText(spec, utf8(c[u"text"_s]), valueOf(spec, c[u"entered"_s]))),
             c[u"note"_s].toString());
}

void tst_SharedCases::plans_data()
{
    QTest::addColumn<QJsonObject>("c");
    for (const QJsonValue each : casesIn(u"plan-cases.json"_s, u"cases"_s))
        QTest::addRow("%s", qPrintable(each[u"name"_s].toString())) << each.toObject();
}

namespace {

// The object with the value at a path of keys ("inputs/power") set.
QJsonObject withValue(QJsonObject object, QStringView path, const QJsonValue &value)
{
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0) {
        object.insert(path, value);
        return object;
    }
    const QString key = path.first(slash).toString();
    object.insert(key, withValue(object.value(key).toObject(), path.sliced(slash + 1), value));
    return object;
}

} // namespace

// A plan file's values pass the reading a typed value does; the example reads as the example.
void tst_SharedCases::plans()
{
    QFETCH(QJsonObject, c);
    // The base is read afresh for each row, so one case's changes cannot leak into the next.
    QJsonObject file = documentIn(u"plan-cases.json"_s).object().value(u"base"_s).toObject();
    const QJsonObject changes = c[u"set"_s].toObject();
    for (auto change = changes.begin(); change != changes.end(); ++change)
        file = withValue(file, change.key(), change.value());
    const mp::PlanReading reading = mp::readPlan(QJsonDocument(file).toJson().toStdString());
    QCOMPARE(QString::fromStdString(reading.problem), c[u"problem"_s].toString());
    // A refused plan has had its message compared already, and the plan is dereferenced only past
    // this point.
    if (!reading.problem.empty())
        return;
    // A simulation's result reads as the run that counted it; the rest as the example.
    mp::Plan read = *reading.plan;
    const std::optional<model::simulation::SimulationRun> &result = read.simulation.result;
    QCOMPARE(QString::fromStdString(result ? model::simulation::resultText(*result) : ""),
             c[u"result"_s].toString());
    // `result` refers into `read`, so it must be compared before this line replaces the
    // simulation. With the example's simulation in place, the equality below covers the rest of
    // the plan.
    read.simulation = mp::examplePlan().simulation;
    QVERIFY(read == mp::examplePlan());
}

void tst_SharedCases::simulations_data()
{
    addQuestionCases(u"simulation-cases.json"_s);
}

// The counts a seed gives, which the page's model counts too, and their result as both show it;
// where the items are normal, close to the exact figure, within four standard errors.
void tst_SharedCases::simulations()
{
    namespace ms = model::simulation;
    QFETCH(QJsonObject, c);
    mp::Plan plan;
    plan.inputs = inputsOf(c[u"plan"_s].toObject());
    plan.question = questionNamed(c[u"question"_s]).question;
    const QJsonObject settings = c[u"simulation"_s].toObject();
    plan.simulation.replications = settings[u"replications"_s].toInteger();
    plan.simulation.items = choiceNamed(ms::itemsNames, settings[u"items"_s]);
    plan.simulation.seed = std::uint64_t(settings[u"seed"_s].toInteger());
    const std::optional<ms::SimulationQuestion> check = mp::simulationCheck(plan);
    // A failed `QVERIFY` leaves the function, which keeps the dereferences of `check` and
    // `prepared.simulation` below from touching an empty value.
    QVERIFY(check);
    const ms::Preparation prepared = ms::prepare(*check);
    QVERIFY2(prepared.simulation, prepared.reason.c_str());
    const ms::SimulationCounts counts = ms::simulate(*prepared.simulation);

    const QJsonObject expected = c[u"counts"_s].toObject();
    QCOMPARE(counts.replications, plan.simulation.replications);
    // The first entry spells out the pair type and the others take theirs from it.
    for (const auto &[name, count] : {std::pair{u"rejections"_s, counts.rejections},
                                      {u"falseRejections"_s, counts.falseRejections},
                                      {u"covered"_s, counts.covered},
                                      {u"narrow"_s, counts.narrow},
                                      {u"commonRejections"_s, counts.commonRejections},
                                      {u"commonFalseRejections"_s, counts.commonFalseRejections}}) {
        // A missing key would read as 0 and agree with a count of zero, so its presence is checked
        // first.
        QVERIFY2(expected.contains(name), qPrintable(name));
        QCOMPARE(count, expected[name].toInteger());
    }
    QCOMPARE(QString::fromStdString(ms::resultText(ms::SimulationRun{*check, counts})),
             c[u"resultText"_s].toString());

    const QJsonObject exact = c[u"exact"_s].toObject();
    // Cases without an exact figure end here, after their counts and result text have been
    // compared.
    if (exact.isEmpty())
        return;
    // The exact figure names the count it belongs to, such as "rejections". Its number comes from
    // the case, which has just been matched with the simulated counts.
    const qint64 count = expected[exact[u"count"_s].toString()].toInteger();
    const double share = double(count) / double(counts.replications);
    const double error = ms::standardError(count, counts.replications);
    // The margin follows the run: with a standard error of .007 the share may lie up to .028 from
    // the exact one. As the seed is fixed, a case gives the same verdict on each run unless the
    // model changes.
    QVERIFY2(std::abs(share - exact[u"share"_s].toDouble()) <= 4 * error,
             qPrintable(u"%1 (SE %2)"_s.arg(share).arg(error)));
}

// Runs the tests without creating an application object. The moc file is included below because
// the `Q_OBJECT` class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_SharedCases)
#include "tst_sharedcases.moc"
