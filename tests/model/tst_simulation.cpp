#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "model/simulation.h"

using namespace model::simulation;
using model::planning::Tails;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SimulationQuestion)
Q_DECLARE_METATYPE(SimulationCounts)
Q_DECLARE_METATYPE(Items)

namespace model::simulation {

char *toString(const SimulationCounts &counts)
{
    return qstrdup(QByteArray("replications " + QByteArray::number(counts.replications)
                              + ", rejections " + QByteArray::number(counts.rejections)
                              + ", false rejections " + QByteArray::number(counts.falseRejections)
                              + ", covered " + QByteArray::number(counts.covered) + ", narrow "
                              + QByteArray::number(counts.narrow))
                       .constData());
}

} // namespace model::simulation

namespace {

using FisherF = boost::math::fisher_f_distribution<double>;
using Normal = boost::math::normal_distribution<double>;

// The exact power of Feldt's test: W = (1 - null)/(1 - sample alpha) is lambda times an F
// variable when alpha is the alternative.
double exactPower(const SimulationQuestion &question)
{
    const double between = static_cast<double>(question.n - 1);
    const FisherF f(between, between * static_cast<double>(question.k - 1));
    const double lambda = (1.0 - question.nullAlpha) / (1.0 - question.alternativeAlpha);
    const double tail
        = question.tails == Tails::Two ? question.typeOneRate / 2.0 : question.typeOneRate;
    const double above = cdf(complement(f, quantile(complement(f, tail)) / lambda));
    const double below = cdf(f, quantile(f, tail) / lambda);
    if (question.tails == Tails::Two)
        return above + below;
    return question.alternativeAlpha > question.nullAlpha ? above : below;
}

// The exact share of Feldt's intervals no wider than the question's width: the width is
// (1 - sample alpha)(F upper - F lower), and 1 - sample alpha is (1 - alpha)/F.
double exactNarrowShare(const SimulationQuestion &question)
{
    const double between = static_cast<double>(question.n - 1);
    const FisherF f(between, between * static_cast<double>(question.k - 1));
    const double tail = question.typeOneRate / 2.0;
    const double spread = quantile(complement(f, tail)) - quantile(f, tail);
    return cdf(complement(f, (1.0 - question.alternativeAlpha) * spread / *question.width));
}

Simulation prepared(const SimulationQuestion &question)
{
    Preparation preparation = prepare(question);
    if (!preparation.simulation)
        qFatal("not prepared: %s", preparation.reason.c_str());
    return *std::move(preparation.simulation);
}

double share(std::int64_t count, std::int64_t replications)
{
    return static_cast<double>(count) / static_cast<double>(replications);
}

// Within four standard errors of the expected share, the error the expected share has.
bool isNear(std::int64_t count, std::int64_t replications, double expected)
{
    const double error = std::sqrt(expected * (1.0 - expected) / static_cast<double>(replications));
    return std::abs(share(count, replications) - expected) <= 4.0 * error;
}

const SimulationQuestion example{.k = 5,
                                 .n = 135,
                                 .nullAlpha = .70,
                                 .alternativeAlpha = .80,
                                 .typeOneRate = .05,
                                 .replications = 10'000};

SimulationQuestion precisionAt(std::int64_t n)
{
    return {.k = 5,
            .n = n,
            .nullAlpha = .75,
            .alternativeAlpha = .75,
            .typeOneRate = .05,
            .width = .15,
            .replications = 20'000};
}

SimulationQuestion withReplications(SimulationQuestion question, std::int64_t replications)
{
    question.replications = replications;
    return question;
}

// The population alpha of k five-point items with this latent correlation, by another road
// than the model's: given the common part z, the items are independent, so the covariance of
// two items is the variance over z of an item's expected score, an integral over z.
double fivePointAlpha(Items items, double r, std::int64_t k)
{
    const std::array<double, 5> shares = categoryShares(items);
    std::array<double, 4> cuts{};
    double below = 0;
    for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
        below += shares[cut];
        cuts[cut] = quantile(Normal(), below);
    }
    const auto expectedScore = [&cuts, r](double z) {
        double score = 1;
        for (const double cut : cuts)
            score += cdf(Normal(), (std::sqrt(r) * z - cut) / std::sqrt(1.0 - r));
        return score;
    };
    using Integral = boost::math::quadrature::gauss_kronrod<double, 61>;
    const double infinity = std::numeric_limits<double>::infinity();
    const auto density = [](double z) {
        return pdf(Normal(), z);
    };
    const double mean = Integral::integrate([&](double z) { return density(z) * expectedScore(z); },
                                            -infinity, infinity, 15, 1e-14);
    const double square
        = Integral::integrate([&](double z) { return density(z) * std::pow(expectedScore(z), 2); },
                              -infinity, infinity, 15, 1e-14);
    const double covariance = square - mean * mean;

    double scoreMean = 0;
    double scoreSquare = 0;
    for (std::size_t category = 0; category < shares.size(); ++category) {
        const double score = static_cast<double>(category + 1);
        scoreMean += shares[category] * score;
        scoreSquare += shares[category] * score * score;
    }
    const double variance = scoreSquare - scoreMean * scoreMean;
    const double count = static_cast<double>(k);
    return count * covariance / (variance + (count - 1.0) * covariance);
}

} // namespace

class tst_Simulation : public QObject
{
    Q_OBJECT
private slots:
    void exactAnswersMatchTheReferences();
    void testAgreesWithTheExactF_data();
    void testAgreesWithTheExactF();
    void precisionAgreesWithTheExactF_data();
    void precisionAgreesWithTheExactF();
    void fivePointItemsHaveTheAlpha_data();
    void fivePointItemsHaveTheAlpha();
    void sampleAlphasCentreOnTheAlpha_data();
    void sampleAlphasCentreOnTheAlpha();
    void sameSeedSameCounts_data();
    void sameSeedSameCounts();
    void piecesAddUpToTheWhole_data();
    void piecesAddUpToTheWhole();
    void threadsAddUpToTheWhole();
    void seedsDiffer();
    void looksForCancelAsItDraws_data();
    void looksForCancelAsItDraws();
    void cancelStopsInsideASample_data();
    void cancelStopsInsideASample();
    void asksBeforeALongRun_data();
    void asksBeforeALongRun();
    void refusesInputsOutsideTheirLimits_data();
    void refusesInputsOutsideTheirLimits();
    void choiceTexts_data();
    void choiceTexts();
    void standardError_data();
    void standardError();
    void resultText_data();
    void resultText();
};

// The exact answers the simulations are held to, against values computed elsewhere.
void tst_Simulation::exactAnswersMatchTheReferences()
{
    SimulationQuestion question{.k = 10,
                                .n = 100,
                                .nullAlpha = .70,
                                .alternativeAlpha = .75,
                                .typeOneRate = .05,
                                .tails = Tails::One};
    QVERIFY(std::abs(exactPower(question) - .351177) < 5e-7);
    question.tails = Tails::Two;
    QVERIFY(std::abs(exactPower(question) - .248619) < 5e-7);
    QVERIFY(std::abs(exactNarrowShare(precisionAt(109)) - .4893) < 5e-5);
    QVERIFY(std::abs(exactNarrowShare(precisionAt(138)) - .80) < .005);
}

void tst_Simulation::testAgreesWithTheExactF_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    const SimulationQuestion oneTailed{.k = 10,
                                       .n = 100,
                                       .nullAlpha = .70,
                                       .alternativeAlpha = .75,
                                       .typeOneRate = .05,
                                       .tails = Tails::One,
                                       .replications = 20'000};
    SimulationQuestion twoTailed = oneTailed;
    twoTailed.tails = Tails::Two;
    SimulationQuestion downwards = oneTailed;
    downwards.nullAlpha = .80;
    SimulationQuestion smallest = twoTailed;
    smallest.k = 2;
    smallest.n = 3;
    smallest.alternativeAlpha = .95;
    smallest.typeOneRate = .10;

    QTest::newRow("k 10, .70 against .75, n 100, one tail") << oneTailed;
    QTest::newRow("the same, two tails") << twoTailed;
    QTest::newRow("one tail downwards, .80 against .75") << downwards;
    QTest::newRow("the smallest sample: 3 subjects, 2 items") << smallest;
}

void tst_Simulation::testAgreesWithTheExactF()
{
    QFETCH(SimulationQuestion, question);
    const double power = exactPower(question);
    const SimulationCounts counts = simulate(prepared(question));
    QCOMPARE(counts.replications, question.replications);
    QVERIFY2(isNear(counts.rejections, counts.replications, power),
             qPrintable(QString::number(share(counts.rejections, counts.replications))));
    QVERIFY2(isNear(counts.falseRejections, counts.replications, question.typeOneRate),
             qPrintable(QString::number(share(counts.falseRejections, counts.replications))));
    QVERIFY2(isNear(counts.covered, counts.replications, 1.0 - question.typeOneRate),
             qPrintable(QString::number(share(counts.covered, counts.replications))));
    QCOMPARE(counts.narrow, 0);
}

void tst_Simulation::precisionAgreesWithTheExactF_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    QTest::newRow("k 5, .75, width .15, n 109") << precisionAt(109);
    QTest::newRow("the same at n 138") << precisionAt(138);
    QTest::newRow("the same at n 30") << precisionAt(30);
}

void tst_Simulation::precisionAgreesWithTheExactF()
{
    QFETCH(SimulationQuestion, question);
    const double narrowShare = exactNarrowShare(question);
    const SimulationCounts counts = simulate(prepared(question));
    QVERIFY2(isNear(counts.narrow, counts.replications, narrowShare),
             qPrintable(QString::number(share(counts.narrow, counts.replications))));
    QVERIFY2(isNear(counts.covered, counts.replications, 1.0 - question.typeOneRate),
             qPrintable(QString::number(share(counts.covered, counts.replications))));
    // A precision check tests nothing.
    QCOMPARE(counts.rejections, 0);
    QCOMPARE(counts.falseRejections, 0);
}

void tst_Simulation::fivePointItemsHaveTheAlpha_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<qint64>("k");
    QTest::addColumn<double>("alpha");

    for (const Items items : {Items::FivePointSymmetric, Items::FivePointSkewed}) {
        const QByteArray kind = itemsText(items).data();
        QTest::addRow("%s, 5 items, .80", kind.constData()) << items << qint64(5) << .80;
        QTest::addRow("%s, 2 items, .95", kind.constData()) << items << qint64(2) << .95;
        QTest::addRow("%s, 20 items, .30", kind.constData()) << items << qint64(20) << .30;
        QTest::addRow("%s, 1000 items, .999", kind.constData()) << items << qint64(1000) << .999;
        QTest::addRow("%s, 2 items, .999", kind.constData()) << items << qint64(2) << .999;
    }
}

void tst_Simulation::fivePointItemsHaveTheAlpha()
{
    QFETCH(Items, items);
    QFETCH(qint64, k);
    QFETCH(double, alpha);
    SimulationQuestion question = example;
    question.items = items;
    question.k = k;
    question.alternativeAlpha = alpha;
    const double r = prepared(question).latentCorrelation();
    QVERIFY(r > 0.0 && r < 1.0);
    QVERIFY2(std::abs(fivePointAlpha(items, r, k) - alpha) < 1e-9,
             qPrintable(QString::number(fivePointAlpha(items, r, k), 'g', 12)));
}

void tst_Simulation::sampleAlphasCentreOnTheAlpha_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<double>("alpha");

    for (const Items items : allItems) {
        const QByteArray kind = itemsText(items).data();
        QTest::addRow("%s, .80", kind.constData()) << items << .80;
        QTest::addRow("%s, .40", kind.constData()) << items << .40;
    }
}

// The whole chain, from the latent cuts to the scores: one very large sample's alpha, and the
// mean of many moderate ones, are the population's within five of their standard errors, as
// normal theory has them, and the estimate's small downward bias.
void tst_Simulation::sampleAlphasCentreOnTheAlpha()
{
    QFETCH(Items, items);
    QFETCH(double, alpha);
    SimulationQuestion question = example;
    question.items = items;
    question.alternativeAlpha = alpha;
    question.replications = 1'000;
    const auto error = [&question, alpha] {
        const double k = static_cast<double>(question.k);
        return (1.0 - alpha)
            * std::sqrt(2.0 * k / ((k - 1.0) * static_cast<double>(question.n - 2)));
    };

    question.n = 200'000;
    const double large = sampleAlpha(prepared(question), 0);
    QVERIFY2(std::abs(large - alpha) < 5.0 * error(), qPrintable(QString::number(large)));

    question.n = 1'000;
    const Simulation moderate = prepared(question);
    double sum = 0;
    for (std::int64_t replication = 0; replication < question.replications; ++replication)
        sum += sampleAlpha(moderate, replication);
    const double mean = sum / static_cast<double>(question.replications);
    const double bias = 2.0 * (1.0 - alpha) / static_cast<double>(question.n - 3);
    QVERIFY2(std::abs(mean - alpha)
                 < 5.0 * error() / std::sqrt(static_cast<double>(question.replications)) + bias,
             qPrintable(QString::number(mean)));
}

void tst_Simulation::sameSeedSameCounts_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    for (const Items items : allItems) {
        SimulationQuestion test = withReplications(example, 2'000);
        test.items = items;
        SimulationQuestion precision = withReplications(precisionAt(109), 2'000);
        precision.items = items;
        precision.seed = 12345;
        const QByteArray kind = itemsText(items).data();
        QTest::addRow("%s, test", kind.constData()) << test;
        QTest::addRow("%s, precision", kind.constData()) << precision;
    }
}

void tst_Simulation::sameSeedSameCounts()
{
    QFETCH(SimulationQuestion, question);
    const SimulationCounts first = simulate(prepared(question));
    QCOMPARE(simulate(prepared(question)), first);
    QCOMPARE(first.replications, question.replications);
    // Each count is a real count: neither nothing nor everything.
    QVERIFY(first.covered > 0 && first.covered < first.replications);
}

void tst_Simulation::piecesAddUpToTheWhole_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<QList<qint64>>("starts");

    SimulationQuestion skewed = withReplications(example, 3'001);
    skewed.items = Items::FivePointSkewed;
    const QList<qint64> uneven{0, 1, 38, 1000, 1001, 2999, 3000};
    QTest::newRow("normal items, uneven pieces") << withReplications(example, 3'001) << uneven;
    QTest::newRow("skewed five-point items, uneven pieces") << skewed << uneven;
    QTest::newRow("precision, one piece a replication at the start")
        << withReplications(precisionAt(50), 1'000) << QList<qint64>{0, 1, 2, 3, 4, 5};
}

// Each piece runs from its start to the next; the whole also from pieces that reach past
// either end, and not at all from pieces outside it.
void tst_Simulation::piecesAddUpToTheWhole()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(QList<qint64>, starts);
    const Simulation setup = prepared(question);
    const SimulationCounts whole = simulate(setup);

    SimulationCounts sum;
    for (qsizetype piece = 0; piece < starts.size(); ++piece) {
        const std::int64_t end
            = piece + 1 < starts.size() ? starts[piece + 1] : question.replications;
        sum += simulate(setup, starts[piece], end - starts[piece]);
    }
    QCOMPARE(sum, whole);

    const std::int64_t middle = question.replications / 2;
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    QCOMPARE(simulate(setup, -7, middle + 7) + simulate(setup, middle, most), whole);
    QCOMPARE(simulate(setup, least, most) + simulate(setup, -1, 1), SimulationCounts());
    QCOMPARE(simulate(setup, question.replications, 10), SimulationCounts());
    QCOMPARE(simulate(setup, 0, 0) + simulate(setup, 0, -5), SimulationCounts());
    QVERIFY(std::isnan(sampleAlpha(setup, -1)));
    QVERIFY(std::isnan(sampleAlpha(setup, question.replications)));
    QVERIFY(!std::isnan(sampleAlpha(setup, question.replications - 1)));
}

void tst_Simulation::threadsAddUpToTheWhole()
{
    const Simulation setup = prepared(withReplications(example, 4'000));
    const SimulationCounts whole = simulate(setup);

    // Pieces of uneven size handed out in turn to four threads at once.
    constexpr int threads = 4;
    std::vector<SimulationCounts> counts(threads);
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&setup, &counts, thread] {
            std::int64_t start = 0;
            for (int piece = 0; start < setup.question().replications; ++piece) {
                const std::int64_t size = 97 + 311 * (piece % 3);
                if (piece % threads == thread)
                    counts[static_cast<std::size_t>(thread)] += simulate(setup, start, size);
                start += size;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    SimulationCounts sum;
    for (const SimulationCounts &part : counts)
        sum += part;
    QCOMPARE(sum, whole);
}

void tst_Simulation::seedsDiffer()
{
    std::vector<double> alphas;
    std::vector<SimulationCounts> counts;
    for (const std::uint64_t seed : {std::uint64_t(1), std::uint64_t(2), std::uint64_t(0),
                                     std::numeric_limits<std::uint64_t>::max()}) {
        SimulationQuestion question = withReplications(example, 1'000);
        question.seed = seed;
        const Simulation setup = prepared(question);
        alphas.push_back(sampleAlpha(setup, 0));
        alphas.push_back(sampleAlpha(setup, 1));
        counts.push_back(simulate(setup));
    }
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        for (std::size_t j = i + 1; j < alphas.size(); ++j)
            QVERIFY2(alphas[i] != alphas[j], qPrintable(QString::number(alphas[i])));
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (std::size_t j = i + 1; j < counts.size(); ++j)
            QVERIFY(counts[i] != counts[j]);
    }
}

void tst_Simulation::looksForCancelAsItDraws_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<qint64>("replications"); // the first ones, run

    QTest::newRow("small samples, many replications") << example << qint64(2'000);
    SimulationQuestion large = withReplications(example, 1'000);
    large.k = 50;
    large.n = 200'000;
    large.items = Items::FivePointSymmetric;
    QTest::newRow("five-point items, ten million scores a sample") << large << qint64(3);
    QTest::newRow("precision, one sample a replication") << precisionAt(2'000) << qint64(1'000);
}

// Never cancelled, the same counts as without a cancel, with a look at least every 100,000
// scores drawn.
void tst_Simulation::looksForCancelAsItDraws()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(qint64, replications);
    const Simulation setup = prepared(question);
    std::int64_t looks = 0;
    const std::optional<SimulationCounts> counts = simulate(setup, 0, replications, [&looks] {
        ++looks;
        return false;
    });
    QCOMPARE(counts, std::optional(simulate(setup, 0, replications)));
    QCOMPARE(counts->replications, replications);
    const std::int64_t samples = question.width ? 1 : 2;
    const std::int64_t scores = replications * samples * question.n * question.k;
    QVERIFY2(looks >= scores / 100'000, qPrintable(QString::number(looks)));
}

void tst_Simulation::cancelStopsInsideASample_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<int>("looksBeforeCancel");

    SimulationQuestion largest = example;
    largest.n = 10'000'000;
    largest.k = 1000;
    QTest::newRow("at the first look") << largest << 0;
    QTest::newRow("10,000,000 subjects x 1000 items") << largest << 2;
    SimulationQuestion skewed = largest;
    skewed.items = Items::FivePointSkewed;
    skewed.width = .01;
    QTest::newRow("precision, skewed five-point items") << skewed << 5;
}

// A sample of ten billion scores takes minutes: the cancel is answered after a few looks, long
// before the first replication ends, and leaves no counts.
void tst_Simulation::cancelStopsInsideASample()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(int, looksBeforeCancel);
    int looks = 0;
    const std::optional<SimulationCounts> counts = simulate(
        prepared(question), 0, question.replications, [&] { return looks++ == looksBeforeCancel; });
    QCOMPARE(counts, std::nullopt);
    QCOMPARE(looks, looksBeforeCancel + 1);
}

// At 50 million scores a second, a test drawing two samples a replication and a precision
// check one.
void tst_Simulation::asksBeforeALongRun_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("the default run is not asked about") << example << 0.27 << QString();
    SimulationQuestion minute = withReplications(example, 3'000);
    minute.n = 1000;
    minute.k = 500;
    QTest::newRow("exactly a minute is not asked about") << minute << 60.0 << QString();
    minute.width = .15;
    QTest::newRow("a precision check draws half as much") << minute << 30.0 << QString();
    minute.width.reset();
    minute.n = 1001;
    QTest::newRow("just over a minute")
        << minute << 60.06
        << u"The simulation is expected to take about 1 minute: 3000 replications of 1001 "
           "subjects × 500 items. Start it?"_s;
    SimulationQuestion hours = example;
    hours.n = 100'000;
    hours.k = 1000;
    QTest::newRow("hours") << hours << 40'000.0
                           << u"The simulation is expected to take about 11 hours: 10,000 "
                              "replications of 100,000 subjects × 1000 items. Start it?"_s;
    SimulationQuestion largest = example;
    largest.n = 10'000'000;
    largest.k = 1000;
    QTest::newRow("10,000,000 subjects x 1000 items")
        << largest << 4e6
        << u"The simulation is expected to take about 46 days: 10,000 replications of "
           "10,000,000 subjects × 1000 items. Start it?"_s;
}

void tst_Simulation::asksBeforeALongRun()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QVERIFY2(std::abs(expectedSeconds(question) - seconds) < 1e-9 * seconds,
             qPrintable(QString::number(expectedSeconds(question))));
    QCOMPARE(QString::fromStdString(longRunQuestion(question)), text);
}

void tst_Simulation::refusesInputsOutsideTheirLimits_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<QString>("reason"); // none where it runs

    const auto with = [](auto change) {
        SimulationQuestion question = example;
        change(question);
        return question;
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const QString replications
        = u"No simulation: the number of replications must be from 1000 to 1,000,000."_s;
    const QString alphas = u"No simulation: each alpha must be from .001 to .999."_s;
    const QString rate = u"No simulation: the Type I error rate must be from .0001 to .50."_s;
    const QString width = u"No simulation: the width must be from .01 to .90."_s;

    QTest::newRow("the example") << example << QString();
    QTest::newRow("1,000 replications") << withReplications(example, 1'000) << QString();
    QTest::newRow("1,000,000 replications") << withReplications(example, 1'000'000) << QString();
    QTest::newRow("999 replications") << withReplications(example, 999) << replications;
    QTest::newRow("1,000,001 replications") << withReplications(example, 1'000'001) << replications;
    QTest::newRow("2 items, 3 subjects") << with([](auto &q) {
        q.k = 2;
        q.n = 3;
    }) << QString();
    QTest::newRow("1 item") << with([](auto &q) { q.k = 1; })
                            << u"No simulation: the number of items must be from 2 to 1000."_s;
    QTest::newRow("1001 items") << with([](auto &q) { q.k = 1001; })
                                << u"No simulation: the number of items must be from 2 to 1000."_s;
    QTest::newRow("2 subjects") << with([](auto &q) {
        q.n = 2;
    }) << u"No simulation: the number of subjects must be from 3 to 10,000,000."_s;
    QTest::newRow("null alpha .001, alternative .999") << with([](auto &q) {
        q.nullAlpha = .001;
        q.alternativeAlpha = .999;
    }) << QString();
    QTest::newRow("null alpha below .001") << with([](auto &q) { q.nullAlpha = .0009; }) << alphas;
    QTest::newRow("null alpha above .999") << with([](auto &q) { q.nullAlpha = .9991; }) << alphas;
    QTest::newRow("alternative alpha 1") << with([](auto &q) { q.alternativeAlpha = 1; }) << alphas;
    QTest::newRow("alternative alpha NaN")
        << with([&](auto &q) { q.alternativeAlpha = notANumber; }) << alphas;
    QTest::newRow("rate 0") << with([](auto &q) { q.typeOneRate = 0; }) << rate;
    QTest::newRow("rate .6") << with([](auto &q) { q.typeOneRate = .6; }) << rate;
    QTest::newRow("no kind of tails") << with([](auto &q) { q.tails = static_cast<Tails>(7); })
                                      << u"No simulation: the test has one tail or two."_s;
    QTest::newRow("no kind of items") << with([](auto &q) { q.items = static_cast<Items>(7); })
                                      << u"No simulation: the items are of no known kind."_s;
    QTest::newRow("precision: width .005") << with([](auto &q) { q.width = .005; }) << width;
    QTest::newRow("precision: width NaN") << with([&](auto &q) { q.width = notANumber; }) << width;
    QTest::newRow("precision reads neither the null alpha nor the tails") << with([&](auto &q) {
        q.width = .1;
        q.nullAlpha = notANumber;
        q.tails = static_cast<Tails>(7);
    }) << QString();
    // Items of one set of shares reach every alpha: at a latent correlation of one they are
    // one item. The highest alpha with the fewest items asks the most of them.
    QTest::newRow("symmetric five-point items, alphas .001 and .999 with 2 items")
        << with([](auto &q) {
               q.items = Items::FivePointSymmetric;
               q.k = 2;
               q.nullAlpha = .001;
               q.alternativeAlpha = .999;
           })
        << QString();
    QTest::newRow("skewed five-point items, alphas .999 and .001 with 2 items")
        << with([](auto &q) {
               q.items = Items::FivePointSkewed;
               q.k = 2;
               q.nullAlpha = .999;
               q.alternativeAlpha = .001;
           })
        << QString();
}

void tst_Simulation::refusesInputsOutsideTheirLimits()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(QString, reason);
    const Preparation preparation = prepare(question);
    QCOMPARE(QString::fromStdString(preparation.reason), reason);
    QCOMPARE(preparation.simulation.has_value(), reason.isEmpty());
    if (preparation.simulation) {
        const double r = preparation.simulation->latentCorrelation();
        QVERIFY(r > 0.0 && r < 1.0);
    }
}

void tst_Simulation::choiceTexts_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("sharesSum");

    QTest::newRow("normal") << Items::Normal << u"Normal"_s << 0.0;
    QTest::newRow("symmetric") << Items::FivePointSymmetric << u"Five-point, symmetric"_s << 1.0;
    QTest::newRow("skewed") << Items::FivePointSkewed << u"Five-point, skewed"_s << 1.0;
    QTest::newRow("no kind") << static_cast<Items>(7) << QString() << 0.0;
}

void tst_Simulation::choiceTexts()
{
    QFETCH(Items, items);
    QFETCH(QString, text);
    QFETCH(double, sharesSum);
    const std::string_view written = itemsText(items);
    QCOMPARE(QString::fromUtf8(written.data(), qsizetype(written.size())), text);
    double sum = 0;
    for (const double share : categoryShares(items))
        sum += share;
    QCOMPARE(sum, sharesSum);
}

void tst_Simulation::standardError_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("replications");
    QTest::addColumn<double>("error");

    QTest::newRow("half of 1,000") << qint64(500) << qint64(1'000) << std::sqrt(.25 / 1'000);
    QTest::newRow(".853 of 10,000")
        << qint64(8'530) << qint64(10'000) << std::sqrt(.853 * .147 / 10'000);
    QTest::newRow("none") << qint64(0) << qint64(10'000) << 0.0;
    QTest::newRow("all") << qint64(10'000) << qint64(10'000) << 0.0;
}

void tst_Simulation::standardError()
{
    QFETCH(qint64, count);
    QFETCH(qint64, replications);
    QFETCH(double, error);
    QCOMPARE(model::simulation::standardError(count, replications), error);
    QVERIFY(std::isnan(model::simulation::standardError(replications + 1, replications)));
    QVERIFY(std::isnan(model::simulation::standardError(-1, replications)));
    QVERIFY(std::isnan(model::simulation::standardError(0, 0)));
}

void tst_Simulation::resultText_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<SimulationCounts>("counts");
    QTest::addColumn<QString>("text");

    QTest::newRow("test") << example
                          << SimulationCounts{.replications = 10'000,
                                              .rejections = 8'530,
                                              .falseRejections = 510,
                                              .covered = 9'490}
                          << u"Power .853 (SE .004), Type I error rate .051 (SE .002), coverage of "
                             u"Feldt's interval .949 (SE .002); 10,000 replications of 135 "
                             u"subjects × 5 normal items, ρ₀ = .70, ρ₁ = .80, seed 1."_s;
    SimulationQuestion precision = precisionAt(138);
    precision.replications = 10'000;
    QTest::newRow("precision")
        << precision << SimulationCounts{.replications = 10'000, .covered = 9'500, .narrow = 8'020}
        << u"Width of at most .15: .802 (SE .004), coverage .950 (SE .002); 10,000 replications "
           u"of 138 subjects × 5 normal items, ρ = .75, seed 1."_s;
    // Four decimals where the error is below a thousandth.
    SimulationQuestion many = example;
    many.items = Items::FivePointSkewed;
    many.replications = 1'000'000;
    many.seed = std::numeric_limits<std::uint64_t>::max();
    many.nullAlpha = .725;
    QTest::newRow("a million replications, skewed items, the largest seed")
        << many
        << SimulationCounts{.replications = 1'000'000,
                            .rejections = 853'123,
                            .falseRejections = 64'987,
                            .covered = 927'001}
        << u"Power .8531 (SE .0004), Type I error rate .0650 (SE .0002), coverage of Feldt's "
           u"interval .9270 (SE .0003); 1,000,000 replications of 135 subjects × 5 skewed "
           u"five-point items, ρ₀ = .725, ρ₁ = .80, seed 18446744073709551615."_s;
    SimulationQuestion few = example;
    few.items = Items::FivePointSymmetric;
    few.replications = 1'000;
    QTest::newRow("a cancelled run: the replications that ran, none and all")
        << few
        << SimulationCounts{.replications = 400,
                            .rejections = 400,
                            .falseRejections = 0,
                            .covered = 380}
        << u"Power 1.000 (SE .000), Type I error rate .000 (SE .000), coverage of Feldt's "
           u"interval .950 (SE .011); 400 replications of 135 subjects × 5 symmetric five-point "
           u"items, ρ₀ = .70, ρ₁ = .80, seed 1."_s;
    QTest::newRow("no replications") << example << SimulationCounts() << QString();
    QTest::newRow("more rejections than replications")
        << example << SimulationCounts{.replications = 10, .rejections = 11} << QString();
    QTest::newRow("a negative count")
        << example << SimulationCounts{.replications = 10, .covered = -1} << QString();
}

void tst_Simulation::resultText()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(SimulationCounts, counts);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(model::simulation::resultText(prepared(question), counts)),
             text);
}

QTEST_APPLESS_MAIN(tst_Simulation)
#include "tst_simulation.moc"
