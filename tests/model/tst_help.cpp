#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <array>
#include <string>

#include "model/help.h"
#include "model/plan.h"

using namespace Qt::StringLiterals;

namespace mp = model::planning;
namespace help = model::planning::help;
namespace ms = model::simulation;
using help::Control;

Q_DECLARE_METATYPE(help::Explanation)
Q_DECLARE_METATYPE(mp::Plan)

namespace {

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The controls in their order, as a row names each.
constexpr std::array<const char *, std::size_t(help::lastControl) + 1> controlNames{
    "tails",
    "method",
    "criterion",
    "design",
    "comparison",
    "allow for dropout",
    "table rows",
    "table columns",
    "chart",
    "replications",
    "simulation items",
    "seed",
    "simulate",
    "include in report",
    "open scores",
    "paste scores",
    "use for planning",
    "report"};

// An option of a choice, with its caption in the box and the box that offers it.
struct Option
{
    help::Explanation explanation;
    std::string caption;
    Control box;
};

template<typename Choice, std::size_t count, typename Caption>
void addOptions(const std::array<Choice, count> &all, Caption caption, Control box)
{
    for (const Choice choice : all) {
        const std::string name = std::string(caption(choice));
        QTest::newRow(name.c_str()) << Option{help::explain(choice), name, box};
    }
}

// The help's text, as a reader sees it; empty, with the reason, where it is no well-formed
// document of the elements that Qt's rich text and a browser show alike.
struct HelpText
{
    QString text;
    QString problem;
};

HelpText readHelp()
{
    static const QSet<QString> shownAlike{u"h2"_s, u"h3"_s,    u"p"_s,  u"ul"_s, u"li"_s, u"b"_s,
                                          u"i"_s,  u"table"_s, u"tr"_s, u"th"_s, u"td"_s};
    const QString html = qtText(help::helpHtml());
    // Entities other than these three are no XML, and some are not Qt's either.
    const QRegularExpressionMatch entity
        = QRegularExpression(u"&(?!amp;|lt;|gt;)[^ ]{0,8}"_s).match(html);
    if (entity.hasMatch())
        return {{}, u"an entity: "_s + entity.captured()};
    QXmlStreamReader reader(u"<help>"_s + html + u"</help>"_s);
    QString text;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > 1 && !shownAlike.contains(reader.name().toString()))
                return {{}, u"the element "_s + reader.name().toString()};
            if (!reader.attributes().isEmpty())
                return {{}, u"attributes on "_s + reader.name().toString()};
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return {{},
                reader.errorString()
                    + u" at %1:%2"_s.arg(reader.lineNumber()).arg(reader.columnNumber())};
    return {text, {}};
}

// The example plan with the Test answer's subjects on the Power question.
mp::Plan exampleOn(mp::Question question)
{
    mp::Plan plan = mp::examplePlan();
    plan.question = question;
    plan.inputs[mp::Input::Subjects] = 135;
    return plan;
}

} // namespace

Q_DECLARE_METATYPE(Option)

// The planner's explanations of its inputs and controls, and the help built from them.
class tst_Help final : public QObject
{
    Q_OBJECT

private slots:
    void everyValueIsExplained_data();
    void everyValueIsExplained();
    void inputsSayTheirLimits_data();
    void inputsSayTheirLimits();
    void everyOptionIsExplained_data();
    void everyOptionIsExplained();
    void methodSaysWhereItChangesNothing();
    void otherValuesHaveNoExplanation();
    void helpIsShownAlikeEverywhere();
    void helpIsBuiltFromTheExplanations();
    void workedExamples_data();
    void workedExamples();
    void obtainedExample();
    void skewedItemsAsSimulated();
};

void tst_Help::everyValueIsExplained_data()
{
    QTest::addColumn<help::Explanation>("explanation");
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        QTest::newRow(qPrintable(u"input " + qtText(mp::specOf(input).name)))
            << help::explain(input);
    }
    for (std::size_t i = 0; i < controlNames.size(); ++i) {
        QTest::newRow(qPrintable(u"control " + QString::fromLatin1(controlNames[i])))
            << help::explain(Control(i));
    }
}

// A tip is one sentence on one line; the longer text has paragraphs a blank line apart; no
// number reads as "nan" or "inf".
void tst_Help::everyValueIsExplained()
{
    QFETCH(help::Explanation, explanation);
    const QString tip = qtText(explanation.tip);
    const QString whatsThis = qtText(explanation.whatsThis);
    QVERIFY(!tip.isEmpty());
    QVERIFY2(!tip.contains(u'\n'), qPrintable(tip));
    QVERIFY2(tip.endsWith(u'.'), qPrintable(tip));
    QVERIFY2(!tip.contains(QRegularExpression(u"[.:;] [A-Z]"_s)), qPrintable(tip));
    QVERIFY(!whatsThis.isEmpty());
    QVERIFY2(!whatsThis.contains(QRegularExpression(u"(^|[^\n])\n([^\n]|$)|\n\n\n|^\\s|\\s$"_s)),
             qPrintable(whatsThis));
    const QRegularExpression notANumber(u"\\b(nan|inf)\\b"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!tip.contains(notANumber), qPrintable(tip));
    QVERIFY2(!whatsThis.contains(notANumber), qPrintable(whatsThis));
}

void tst_Help::inputsSayTheirLimits_data()
{
    QTest::addColumn<mp::Input>("input");
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        QTest::newRow(mp::specOf(input).name.data()) << input;
    }
}

// The limits as the box takes them, in the model's own words for its numbers.
void tst_Help::inputsSayTheirLimits()
{
    QFETCH(mp::Input, input);
    const mp::InputSpec &spec = mp::specOf(input);
    const QString whatsThis = qtText(help::explain(input).whatsThis);
    const QString range = u"from "_s + qtText(mp::valueText(input, spec.minimum)) + u" to "_s
        + qtText(mp::valueText(input, spec.maximum));
    QVERIFY2(whatsThis.contains(range), qPrintable(whatsThis));
    if (spec.decimals > 0)
        QVERIFY2(whatsThis.contains(u"at most %1 decimal"_s.arg(spec.decimals)),
                 qPrintable(whatsThis));
    else
        QVERIFY2(whatsThis.contains(u"whole numbers"_s), qPrintable(whatsThis));
}

void tst_Help::everyOptionIsExplained_data()
{
    QTest::addColumn<Option>("option");
    addOptions(std::array{mp::Tails::Two, mp::Tails::One}, mp::tailsText, Control::Tails);
    addOptions(mp::allMethods, mp::methodText, Control::Method);
    addOptions(mp::allCriteria, mp::criterionText, Control::Criterion);
    addOptions(mp::allDesigns, mp::designText, Control::Design);
    addOptions(mp::allComparisons, mp::comparisonText, Control::Comparison);
    addOptions(ms::allItems, ms::itemsText, Control::SimulationItems);
}

// Each option says what it promises, and its box's text lists it under the box's caption for it.
void tst_Help::everyOptionIsExplained()
{
    QFETCH(Option, option);
    const QString tip = qtText(option.explanation.tip);
    const QString whatsThis = qtText(option.explanation.whatsThis);
    QVERIFY(tip.endsWith(u'.'));
    QVERIFY(!tip.contains(u'\n'));
    QVERIFY(!whatsThis.isEmpty());
    QVERIFY(!whatsThis.contains(u'\n'));
    const QString box = qtText(help::explain(option.box).whatsThis);
    QVERIFY2(box.contains(u"\n\n"_s + qtText(option.caption) + u": "_s + whatsThis),
             qPrintable(box));
}

// The choice of method reads on some questions alone, and its text names the others.
void tst_Help::methodSaysWhereItChangesNothing()
{
    const QString whatsThis = qtText(help::explain(Control::Method).whatsThis);
    for (const mp::Question question : mp::allQuestions) {
        if (!mp::readsMethod(question))
            QVERIFY2(whatsThis.contains(u"changes nothing"_s)
                         && whatsThis.contains(qtText(mp::tabOf(question))),
                     qPrintable(qtText(mp::tabOf(question))));
    }
    for (const mp::Method method : mp::allMethods)
        QVERIFY(qtText(help::explain(method).whatsThis).contains(qtText(mp::referenceOf(method))));
}

void tst_Help::otherValuesHaveNoExplanation()
{
    for (const help::Explanation &none :
         {help::explain(mp::Input(mp::inputCount)),
          help::explain(Control(int(help::lastControl) + 1)), help::explain(mp::Tails(7)),
          help::explain(mp::Method(7)), help::explain(mp::Criterion(7)),
          help::explain(mp::Design(7)), help::explain(mp::Comparison(7)),
          help::explain(ms::Items(7))}) {
        QVERIFY(none.tip.empty());
        QVERIFY(none.whatsThis.empty());
    }
}

// Well-formed, with the elements and entities Qt's rich text and a browser read alike.
void tst_Help::helpIsShownAlikeEverywhere()
{
    const HelpText help = readHelp();
    QVERIFY2(help.problem.isEmpty(), qPrintable(help.problem));
    QVERIFY(!help.text.contains(
        QRegularExpression(u"\\b(nan|inf)\\b"_s, QRegularExpression::CaseInsensitiveOption)));
    for (const mp::Question question : mp::allQuestions)
        QVERIFY(help.text.contains(qtText(mp::tabOf(question))));
    QVERIFY(help.text.contains(qtText(mp::roundingNote)));
}

// Every input's text and every option's as their boxes give them, not written twice.
void tst_Help::helpIsBuiltFromTheExplanations()
{
    const QString text = readHelp().text;
    QVERIFY(!text.isEmpty());
    const auto holds = [&text](const std::string &whatsThis) {
        const QStringList paragraphs = qtText(whatsThis).split(u"\n\n"_s);
        return std::all_of(paragraphs.begin(), paragraphs.end(),
                           [&text](const QString &paragraph) { return text.contains(paragraph); });
    };
    for (std::size_t i = 0; i < mp::inputCount; ++i)
        QVERIFY2(holds(help::explain(mp::Input(i)).whatsThis),
                 mp::specOf(mp::Input(i)).name.data());
    // The columns' input is chosen as the rows' is, and the help says it once.
    for (std::size_t i = 0; i < controlNames.size(); ++i) {
        if (Control(i) != Control::TableColumns)
            QVERIFY2(holds(help::explain(Control(i)).whatsThis), controlNames[i]);
    }
}

void tst_Help::workedExamples_data()
{
    QTest::addColumn<mp::Plan>("plan");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("published");

    mp::Plan test = mp::examplePlan();
    test.inputs[mp::Input::Dropout] = 10;
    QTest::newRow("test, the example plan allowing for dropout")
        << test << true << u"135 subjects"_s;
    QTest::newRow("power at the exact test's subjects")
        << exampleOn(mp::Question::Power) << true << u".8502"_s;

    mp::Plan precision = exampleOn(mp::Question::Precision);
    precision.inputs[mp::Input::PlanningAlpha] = 0.75;
    precision.inputs[mp::Input::Width] = 0.15;
    QTest::newRow("precision, two-stage") << precision << true << u"109 subjects"_s;
    precision.inputs.criterion = mp::Criterion::ExpectedWidth;
    QTest::newRow("precision, expected width") << precision << false << u"113 subjects"_s;
    precision.inputs.criterion = mp::Criterion::Assurance;
    QTest::newRow("precision, assurance .80") << precision << false << u"138 subjects"_s;
    precision.inputs[mp::Input::Assurance] = 0.9;
    QTest::newRow("precision, assurance .90") << precision << false << u"153 subjects"_s;

    mp::Plan groups = exampleOn(mp::Question::TwoAlphas);
    groups.inputs[mp::Input::Items1] = 10;
    groups.inputs[mp::Input::Items2] = 10;
    groups.inputs[mp::Input::Alpha1] = 0.7;
    groups.inputs[mp::Input::Alpha2] = 0.8;
    groups.inputs[mp::Input::SizeRatio] = 2;
    groups.inputs[mp::Input::Power] = 0.8;
    QTest::newRow("two alphas, independent groups")
        << groups << true << u"164 in group 1 and 328 in group 2 (492 subjects)"_s;
    mp::Plan scales = groups;
    scales.inputs.design = mp::Design::SameSubjects;
    scales.inputs[mp::Input::ScaleItems1] = 10;
    scales.inputs[mp::Input::ScaleItems2] = 10;
    scales.inputs[mp::Input::ScaleAlpha1] = 0.8;
    scales.inputs[mp::Input::ScaleAlpha2] = 0.7;
    scales.inputs[mp::Input::Correlation] = 0.748;
    QTest::newRow("two alphas, same subjects") << scales << true << u"108 subjects"_s;
}

// The published examples, their answers, the lines beside them and their reports as the tabs
// give them now.
void tst_Help::workedExamples()
{
    QFETCH(mp::Plan, plan);
    QFETCH(bool, reported);
    QFETCH(QString, published);
    const QString text = readHelp().text;
    const QString answer = qtText(mp::answerText(mp::specOf(plan.question).answer(plan.inputs)));
    QCOMPARE(answer, published);
    QVERIFY(text.contains(answer));
    for (const std::string &line : mp::detailsOf(plan.question, plan.inputs))
        QVERIFY2(text.contains(qtText(line)), line.c_str());
    if (reported)
        QVERIFY2(text.contains(qtText(mp::planReport(plan))), mp::planReport(plan).c_str());
}

// Feldt, Woodruff & Salih's .79 with 26 items and 41 subjects at 90 %.
void tst_Help::obtainedExample()
{
    mp::Plan plan = mp::examplePlan();
    plan.question = mp::Question::Obtained;
    plan.inputs[mp::Input::ObtainedAlpha] = 0.79;
    plan.inputs[mp::Input::Items] = 26;
    plan.inputs[mp::Input::ObtainedSubjects] = 41;
    plan.inputs[mp::Input::TypeOneRate] = 0.1;
    QCOMPARE(qtText(mp::intervalText(plan.inputs, mp::IntervalMethod::Feldt)), u".705 to .862"_s);
    const QString text = readHelp().text;
    for (const mp::IntervalMethod method : mp::allIntervalMethods)
        QVERIFY(text.contains(qtText(mp::intervalText(plan.inputs, method))));
    QVERIFY(text.contains(qtText(mp::nullTestText(plan.inputs))));
    QVERIFY(text.contains(qtText(mp::planReport(plan))));
}

// The help quotes a run of the Power example's check with skewed five-point items: running it
// again gives the same result, and the Type I error rate the help names is that result's.
void tst_Help::skewedItemsAsSimulated()
{
    std::optional<ms::SimulationQuestion> check
        = ms::checkOf(mp::Question::Power, exampleOn(mp::Question::Power).inputs);
    QVERIFY(check);
    check->items = ms::Items::FivePointSkewed;
    check->seed = 1;
    check->replications = 10'000;
    const ms::Preparation prepared = ms::prepare(*check);
    QVERIFY2(prepared.simulation, prepared.reason.c_str());
    const QString result
        = qtText(ms::resultText(*prepared.simulation, ms::simulate(*prepared.simulation)));
    const QString text = readHelp().text;
    QVERIFY2(text.contains(result), qPrintable(result));
    const QRegularExpressionMatch rate
        = QRegularExpression(u"Type I error rate (\\.\\d+) "_s).match(result);
    QVERIFY(rate.hasMatch());
    QVERIFY(text.contains(u"Type I error rate is "_s + rate.captured(1) + u" rather than .05"_s));
}

QTEST_APPLESS_MAIN(tst_Help)
#include "tst_help.moc"
