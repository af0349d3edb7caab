#include "windows/planning/plan.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "model/planfiles.h"
#include "version.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace pf = model::planfiles;

namespace {

// Raised whenever the file's layout changes; a newer file is refused rather than misread.
// Format 2 added the method, the criterion and the assurance.
constexpr int planFormat = 2;

const QString twoTailed = u"two-tailed"_s;
const QString oneTailed = u"one-tailed"_s;

template<typename Choice, std::size_t count>
QString nameOf(const std::array<mp::Named<Choice>, count> &names, Choice choice)
{
    const auto named = std::ranges::find(names, choice, &mp::Named<Choice>::choice);
    return named == names.end() ? QString() : qtText(named->name);
}

TableSetup firstTable(const mp::QuestionSpec &question)
{
    return {question.tableRows, *mp::specOf(question.tableRows).table, question.tableColumns,
            *mp::specOf(question.tableColumns).table};
}

std::vector<TableSetup> firstTables()
{
    std::vector<TableSetup> tables;
    for (const mp::QuestionSpec &question : mp::questions())
        tables.push_back(firstTable(question));
    return tables;
}

QJsonObject axisJson(mp::Input input, const mp::Range &range)
{
    return {{u"input"_s, qtText(mp::specOf(input).name)},
            {u"from"_s, range.from},
            {u"to"_s, range.to},
            {u"step"_s, range.step}};
}

// Reads a plan field by field; the first problem found is the one reported.
class Reader
{
public:
    QString problem;

    bool fail(const QString &why)
    {
        if (problem.isEmpty())
            problem = why;
        return false;
    }

    bool readInput(const QJsonObject &inputs, mp::Input input, double &value)
    {
        const mp::InputSpec &spec = mp::specOf(input);
        const QString caption = qtText(spec.caption);
        const QJsonValue field = inputs.value(qtText(spec.name));
        if (!field.isDouble())
            return fail(u"the value of %1 is missing"_s.arg(caption));
        value = field.toDouble();
        const QString written = QString::number(value);
        if (!(value >= spec.minimum && value <= spec.maximum)) {
            return fail(u"%1 is %2; it must be from %3 to %4"_s.arg(
                caption, written, qtText(mp::valueText(input, spec.minimum)),
                qtText(mp::valueText(input, spec.maximum))));
        }
        if (spec.scale == mp::Scale::Count && value != std::round(value))
            return fail(u"%1 is %2; it must be a whole number"_s.arg(caption, written));
        return true;
    }

    template<typename Choice, std::size_t count>
    bool readChoice(const QJsonObject &json, const QString &key,
                    const std::array<mp::Named<Choice>, count> &names, Choice &choice)
    {
        const std::string name = json.value(key).toString().toStdString();
        const auto named = std::ranges::find(names, name, &mp::Named<Choice>::name);
        if (named == names.end()) {
            QStringList known;
            for (const mp::Named<Choice> &each : names)
                known.append(u'"' + qtText(each.name) + u'"');
            return fail(u"its %1 is none of %2"_s.arg(key, known.join(u", "_s)));
        }
        choice = named->choice;
        return true;
    }

    bool readAxis(const QJsonObject &table, const QString &axis, const mp::QuestionSpec &question,
                  mp::Input &input, mp::Range &range)
    {
        const QString where = u"the %1 of the %2 table"_s.arg(axis, qtText(question.tab));
        const QJsonObject json = table.value(axis).toObject();
        const std::optional<mp::Input> named
            = mp::inputNamed(json.value(u"input"_s).toString().toStdString());
        if (!named || std::ranges::find(question.inputs, *named) == question.inputs.end())
            return fail(u"%1 run over no input of that question"_s.arg(where));
        input = *named;
        const double limit = mp::tableLimit(input);
        for (const auto &[key, value] :
             {std::pair{u"from"_s, &range.from}, std::pair{u"to"_s, &range.to},
              std::pair{u"step"_s, &range.step}}) {
            const QJsonValue field = json.value(key);
            *value = field.toDouble();
            if (!field.isDouble() || !(*value >= 0 && *value <= limit))
                return fail(u"%1 have no %2 from 0 to %3"_s.arg(
                    where, key, qtText(mp::valueText(input, limit))));
        }
        return true;
    }

    bool readTable(const QJsonObject &tables, const mp::QuestionSpec &question, TableSetup &setup)
    {
        const QJsonValue json = tables.value(qtText(question.name));
        // A plan from before this question was asked starts its table afresh.
        if (json.isUndefined()) {
            setup = firstTable(question);
            return true;
        }
        const QJsonObject table = json.toObject();
        if (!readAxis(table, u"rows"_s, question, setup.rowInput, setup.rows)
            || !readAxis(table, u"columns"_s, question, setup.columnInput, setup.columns))
            return false;
        if (setup.rowInput == setup.columnInput) {
            return fail(u"the rows and the columns of the %1 table run over one input"_s.arg(
                qtText(question.tab)));
        }
        return true;
    }
};

// Asked of the file system alone, so that nothing is opened yet.
pf::Kind kindOf(const QString &path, const QFileInfo &info)
{
    if (info.isDir())
        return pf::Kind::Folder;
    if (info.isFile())
        return pf::Kind::Regular;
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            return pf::Kind::Pipe;
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return pf::Kind::Device;
    }
#else
    Q_UNUSED(path)
#endif
    return pf::Kind::Other;
}

} // namespace

Plan startingPlan(const mp::TestQuestion &start)
{
    return {mp::startingInputs(start), mp::Question::Test, firstTables()};
}

Plan examplePlan()
{
    return startingPlan(mp::exampleQuestion());
}

QByteArray planFile(const Plan &plan)
{
    QJsonObject inputs;
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        inputs.insert(qtText(mp::specOf(input).name), plan.inputs[input]);
    }
    QJsonObject tables;
    const auto questions = mp::questions();
    for (std::size_t i = 0; i < questions.size() && i < plan.tables.size(); ++i) {
        const TableSetup &table = plan.tables[i];
        tables.insert(qtText(questions[i].name),
                      QJsonObject{{u"rows"_s, axisJson(table.rowInput, table.rows)},
                                  {u"columns"_s, axisJson(table.columnInput, table.columns)}});
    }
    const QJsonObject file{
        {u"format"_s, planFormat},
        {u"tarnik"_s, QStringLiteral(TARNIK_SHORT_VERSION)},
        {u"question"_s, qtText(mp::specOf(plan.question).name)},
        {u"tails"_s, plan.inputs.tails == mp::Tails::Two ? twoTailed : oneTailed},
        {u"method"_s, nameOf(mp::methodNames, plan.inputs.method)},
        {u"criterion"_s, nameOf(mp::criterionNames, plan.inputs.criterion)},
        {u"inputs"_s, inputs},
        {u"tables"_s, tables},
        {u"tablesRecruit"_s, plan.tablesRecruit},
    };
    return QJsonDocument(file).toJson();
}

PlanReading readPlan(const QByteArray &file)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file, &error);
    if (error.error != QJsonParseError::NoError) {
        return {std::nullopt,
                u"it is damaged: %1 at character %2"_s.arg(error.errorString()).arg(error.offset)};
    }
    const QJsonObject json = document.object();
    const QJsonValue format = json.value(u"format"_s);
    if (!format.isDouble() || json.value(u"inputs"_s).type() != QJsonValue::Object)
        return {std::nullopt, u"it is not a Tarnik plan"_s};
    if (format.toDouble() > planFormat) {
        return {std::nullopt,
                u"it was saved by a newer Tarnik (%1, plan format %2); this one "
                "reads plan format %3"_s.arg(json.value(u"tarnik"_s).toString())
                    .arg(format.toDouble())
                    .arg(planFormat)};
    }

    Plan plan;
    Reader reader;
    const mp::QuestionSpec *question
        = mp::questionNamed(json.value(u"question"_s).toString().toStdString());
    if (!question)
        reader.fail(u"it names no question of Tarnik's as the one shown"_s);
    plan.question = question ? question->question : mp::Question::Test;
    const QString tails = json.value(u"tails"_s).toString();
    if (tails != twoTailed && tails != oneTailed)
        reader.fail(u"its tails are neither \"%1\" nor \"%2\""_s.arg(twoTailed, oneTailed));
    plan.inputs.tails = tails == oneTailed ? mp::Tails::One : mp::Tails::Two;

    // Plans from before the exact method answered as the calculator does, with the two-stage
    // width, and had no assurance.
    const bool first = format.toDouble() < 2;
    plan.inputs.method = first ? mp::Method::Approximation : mp::Method::Exact;
    if (!first) {
        reader.readChoice(json, u"method"_s, mp::methodNames, plan.inputs.method);
        reader.readChoice(json, u"criterion"_s, mp::criterionNames, plan.inputs.criterion);
    }
    const QJsonObject inputs = json.value(u"inputs"_s).toObject();
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        if (first && input == mp::Input::Assurance)
            plan.inputs[input] = mp::specOf(input).starting;
        else
            reader.readInput(inputs, input, plan.inputs[input]);
    }
    // Plans saved before the tables could show the subjects to recruit show the subjects needed.
    const QJsonValue recruit = json.value(u"tablesRecruit"_s);
    if (!recruit.isUndefined() && !recruit.isBool())
        reader.fail(u"it does not say whether the tables allow for dropout"_s);
    plan.tablesRecruit = recruit.toBool();
    const QJsonObject tables = json.value(u"tables"_s).toObject();
    for (const mp::QuestionSpec &spec : mp::questions())
        reader.readTable(tables, spec, plan.tables.emplace_back());
    if (!reader.problem.isEmpty())
        return {std::nullopt, reader.problem};
    return {plan, {}};
}

PlanReading readPlanFile(const QString &path)
{
    // A path that names nothing is left to the opening, which says so in the system's words.
    if (const QFileInfo info(path); info.exists()) {
        if (const std::string refused = pf::refusal(kindOf(path, info), info.size());
            !refused.empty())
            return {std::nullopt, qtText(refused)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    // The file may have grown since it was looked at: one byte past a plan's size tells.
    const QByteArray bytes = file.read(pf::largestPlan + 1);
    if (bytes.size() > pf::largestPlan)
        return {std::nullopt, qtText(pf::refusal(pf::Kind::Regular, file.size()))};
    return readPlan(bytes);
}

bool holdsAPlanOrNothing(const QString &path)
{
    return !QFileInfo::exists(path) || readPlanFile(path).plan.has_value();
}
