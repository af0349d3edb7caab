#include <QRegularExpression>
#include <QTest>

#include <array>
#include <string>

#include "model/help.h"

using namespace Qt::StringLiterals;

namespace mp = model::planning;
namespace help = model::planning::help;
namespace ms = model::simulation;
using help::Control;

Q_DECLARE_METATYPE(help::Explanation)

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

QTEST_APPLESS_MAIN(tst_Help)
#include "tst_help.moc"
