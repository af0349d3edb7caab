// How far Bonett's normal approximation strays from the exact F test over a grid of test
// questions, and how the interval's sample size moves with its criterion.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/numbertext.h"
#include "model/planning.h"

namespace {

using namespace model::planning;

// Describes one grid case for the report and for the error message. The words "two-tailed" are
// fixed text and question.tails is not read, so this fits only questions built with Tails::Two, as
// compareTests builds them.
std::string caseText(const TestQuestion &question)
{
    return "k " + std::to_string(question.k) + ", H0 " + model::proportionText(question.nullAlpha)
        + " against H1 " + model::proportionText(question.alternativeAlpha) + ", rate "
        + model::proportionText(question.typeOneRate) + " two-tailed, power "
        + model::proportionText(question.power);
}

// std::to_string already writes the minus, so only a positive number needs a sign added: 3 gives
// "+3", -2 gives "-2" and 0 stays "0".
std::string signedText(std::int64_t n)
{
    return (n > 0 ? "+" : "") + std::to_string(n);
}

// The share comes first, then the two counts behind it. Multiplying by 100.0 and casting keep the
// division in floating point; whole must not be zero.
std::string percentText(std::int64_t part, std::int64_t whole)
{
    return model::decimalText(100.0 * static_cast<double>(part) / static_cast<double>(whole), 1, 1)
        + " % (" + model::groupedText(part) + " of " + model::groupedText(whole) + ")";
}

// The approximation asking for fewer subjects, counted apart for each side of the null.
struct Fewer
{
    // Cases where the approximation's sample size is strictly below the exact one; a tie adds to
    // cases alone.
    std::int64_t fewer = 0;
    std::int64_t cases = 0;
};

// Solves each grid question by both methods and keeps running extremes, so no case is stored.
// Returns 0 after printing the summary, or 1 at the first question without a finite answer, before
// any of the summary is printed.
int compareTests()
{
    constexpr Range alphaRange{.from = 0.5, .to = 0.95, .step = 0.05};
    constexpr std::int64_t fewestItems = 2;
    constexpr std::int64_t mostItems = 50;
    constexpr std::array rates{0.05, 0.01};
    constexpr std::array powers{0.8, 0.9};
    const std::vector<double> alphas = values(alphaRange);

    std::int64_t cases = 0;
    std::int64_t most = 0;
    std::int64_t least = 0;
    TestQuestion mostAt{};
    TestQuestion leastAt{};
    Fewer below;
    Fewer above;
    // No power exceeds 1, so the first case that delivers less replaces this start value.
    double lowestPower = 1.0;
    TestQuestion lowestAt{};
    for (std::int64_t k = fewestItems; k <= mostItems; ++k) {
        for (const double nullAlpha : alphas) {
            for (const double alternativeAlpha : alphas) {
                // Both values come from the same vector, so comparing doubles with == is exact
                // here. Equal alphas would leave the test no difference to detect.
                if (nullAlpha == alternativeAlpha)
                    continue;
                for (const double rate : rates) {
                    for (const double target : powers) {
                        const TestQuestion question{.k = k,
                                                    .nullAlpha = nullAlpha,
                                                    .alternativeAlpha = alternativeAlpha,
                                                    .typeOneRate = rate,
                                                    .tails = Tails::Two,
                                                    .power = target};
                        const SampleSize approximate = sampleSize(question, Method::Approximation);
                        const SampleSize exact = sampleSize(question, Method::Exact);
                        // Both sizes must be finite before their n are subtracted below.
                        if (approximate.outcome != SampleSize::Outcome::Finite
                            || exact.outcome != SampleSize::Outcome::Finite) {
                            std::fprintf(stderr, "no finite answer for %s\n",
                                         caseText(question).c_str());
                            return 1;
                        }
                        ++cases;
                        // Negative when the approximation asks for fewer subjects: 133 against an
                        // exact 135 gives -2.
                        const std::int64_t difference = approximate.n - exact.n;
                        // The strict comparison keeps the first case met in loop order when
                        // several tie.
                        if (difference > most) {
                            most = difference;
                            mostAt = question;
                        }
                        if (difference < least) {
                            least = difference;
                            leastAt = question;
                        }
                        // A reference, so the counts land in the chosen total itself. Equal alphas
                        // were skipped above, so the else branch means H1 strictly above H0.
                        Fewer &side = alternativeAlpha < nullAlpha ? below : above;
                        ++side.cases;
                        side.fewer += difference < 0 ? 1 : 0;
                        // The exact test's power at the approximation's n shows what a study
                        // planned by the approximation would really get, which may fall short of
                        // target.
                        const double delivered
                            = power(PowerQuestion{.k = k,
                                                  .nullAlpha = nullAlpha,
                                                  .alternativeAlpha = alternativeAlpha,
                                                  .typeOneRate = rate,
                                                  .tails = Tails::Two,
                                                  .n = approximate.n},
                                    Method::Exact);
                        if (delivered < lowestPower) {
                            lowestPower = delivered;
                            lowestAt = question;
                        }
                    }
                }
            }
        }
    }

    // The rates and powers are spelled out in this text, unlike the ranges, so a change to either
    // array needs a change here too.
    std::printf("Test: k %lld to %lld; alphas %s to %s in steps of %s (%zu values), every ordered "
                "pair of two different ones; Type I error rate .05 and .01 two-tailed; power .80 "
                "and .90\n",
                static_cast<long long>(fewestItems), static_cast<long long>(mostItems),
                model::proportionText(alphaRange.from).c_str(),
                model::proportionText(alphaRange.to).c_str(),
                model::proportionText(alphaRange.step).c_str(), alphas.size());
    std::printf("  cases: %s\n", model::groupedText(cases).c_str());
    std::printf("  approximation - exact, most: %s subjects at %s\n", signedText(most).c_str(),
                caseText(mostAt).c_str());
    std::printf("  approximation - exact, least: %s subjects at %s\n", signedText(least).c_str(),
                caseText(leastAt).c_str());
    // Neither side's case count is zero: the grid takes each pair of alphas in both orders, one
    // order for each side.
    std::printf("  approximation asks for fewer, H1 below H0: %s\n",
                percentText(below.fewer, below.cases).c_str());
    std::printf("  approximation asks for fewer, H1 above H0: %s\n",
                percentText(above.fewer, above.cases).c_str());
    std::printf("  lowest exact power at the approximation's sample size: %s at %s\n",
                powerText(lowestPower).c_str(), caseText(lowestAt).c_str());
    return 0;
}

// Asks one precision question under several criteria, changing only the criterion and its
// assurance between lines.
void comparePrecision()
{
    PrecisionQuestion question{.k = 5,
                               .planningAlpha = 0.75,
                               .typeOneRate = 0.05,
                               .width = 0.15,
                               .criterion = Criterion::TwoStage};
    std::printf("Precision: k %lld, planning alpha %s, %s two-sided, width %s\n",
                static_cast<long long>(question.k),
                model::proportionText(question.planningAlpha).c_str(),
                model::proportionText(question.typeOneRate).c_str(),
                model::proportionText(question.width).c_str());
    // Captures question by reference, so each call answers it as it stands then; set the criterion
    // before calling.
    const auto line = [&question](const std::string &criterion) {
        const SampleSize size = sampleSize(question);
        std::printf("  %s: %s", criterion.c_str(), sampleSizeText(size).c_str());
        // The chance is worked out at size.n, so it is printed for a finite answer only; the line
        // is ended either way.
        if (size.outcome == SampleSize::Outcome::Finite)
            std::printf(" (chance of the width: %s)",
                        chanceText(widthAssurance(question, size.n)).c_str());
        std::printf("\n");
    };
    line("two-stage");
    question.criterion = Criterion::ExpectedWidth;
    line("expected width");
    question.criterion = Criterion::Assurance;
    for (const double assurance : {0.8, 0.9}) {
        question.assurance = assurance;
        line("assurance " + model::proportionText(assurance));
    }
}

} // namespace

int main()
{
    // The status doubles as the exit code, and a failed grid skips the precision table.
    const int status = compareTests();
    if (status == 0)
        comparePrecision();
    return status;
}
