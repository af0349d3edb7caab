#pragma once

#include <QString>

#include <array>
#include <optional>
#include <span>
#include <variant>

#include "model/planning.h"

// What the planning window asks of the model: its inputs by name, the question each tab
// answers, and the texts of values and answers. Full stops separate decimals throughout.
namespace planning {

enum class Question { Test, Power, Precision, TwoGroups };
inline constexpr std::array allQuestions{Question::Test, Question::Power, Question::Precision,
                                         Question::TwoGroups};

enum class Input {
    Items,
    TypeOneRate,
    Dropout,
    NullAlpha,
    AlternativeAlpha,
    Power,
    Subjects,
    PlanningAlpha,
    Width,
    Alpha1,
    Alpha2,
};
inline constexpr std::size_t inputCount = 11;

struct InputSpec
{
    const char *name; // of its spin box, after the page's name where there is one
    const char *caption;
    double minimum;
    double maximum;
    double step;
    int decimals; // none: a whole number
    model::planning::Range table; // where a table over this input starts
};
const InputSpec &specOf(Input input);
// How far a table's range may be typed, so that one outside the input's limits can be
// entered and refused with a message.
double tableLimit(Input input);

struct Inputs
{
    std::array<double, inputCount> values{};
    model::planning::Tails tails = model::planning::Tails::Two;

    double operator[](Input input) const { return values[std::size_t(input)]; }
    double &operator[](Input input) { return values[std::size_t(input)]; }
};

// The calculator's question, with starting values for the other questions taken from it.
Inputs startingInputs(const model::planning::TestQuestion &start);

model::planning::TestQuestion testQuestion(const Inputs &inputs);
model::planning::PowerQuestion powerQuestion(const Inputs &inputs);
model::planning::PrecisionQuestion precisionQuestion(const Inputs &inputs);
model::planning::TwoGroupQuestion twoGroupQuestion(const Inputs &inputs);

// A sample size, or on the Power question the power.
using Answer = std::variant<model::planning::SampleSize, double>;
Answer answerOf(Question question, const Inputs &inputs);
// The answer as subjects to recruit for the expected dropout; on the Power question, for
// the given number of subjects.
model::planning::SampleSize recruitOf(Question question, const Answer &answer,
                                      const Inputs &inputs);

// The question's own inputs, as its page shows them.
std::span<const Input> pageInputs(Question question);
// The inputs its table may run over: the shared ones it reads, then its own.
std::span<const Input> tableInputs(Question question);
// The input its chart runs along.
Input chartInput(Question question);

// ".75", ".0025", "5", "139": no digit before the point of a proportion, at least two
// decimals, none that adds nothing.
QString valueText(Input input, double value);
// One cell of a table: "139", "0.851", "equal alphas", "more than 10,000,000".
QString cellText(const Answer &answer);
// "139 subjects", "77 subjects per group", "0.851", or the model's words.
QString answerText(Question question, const Answer &answer);
// "155 subjects to recruit", "97 subjects per group to recruit".
QString recruitText(Question question, model::planning::SampleSize size);
// "The calculator shows 140: …" where its rounded deviates give another sample size.
QString calculatorNote(const Inputs &inputs);
// The answer as a number to plot, or nothing where there is none.
std::optional<double> plotted(const Answer &answer);

QString reportOf(Question question, const Inputs &inputs);

} // namespace planning
