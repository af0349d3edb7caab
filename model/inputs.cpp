/*
 * Reads, rounds, steps and words the values of the planner's inputs, and turns the whole set into
 * the questions the model answers. A table with one description per input, indexed by the enum,
 * drives nearly all of it: limits, decimals and scale decide what a typed text is worth and how a
 * number is shown. Typed text is trimmed, then read once into a state, a value and a flaw, from
 * which two functions make different messages. Starting values come from the table first and are
 * then overwritten from a calculator's question. Values are held as doubles throughout, counts
 * too, and become whole numbers where a question is built.
 */
#include "model/questions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/numbertext.h"
#include "model/questionsinternal.h"

namespace model::planning {

using detail::inputSpecs;
using detail::whole;

namespace {

// The value of a reading that is not Valid, so the state has to be checked before the value is
// used.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The code points the desktop boxes drop around a typed text: the Unicode spaces and line and
// paragraph separators, tab to carriage return, and the next-line control.
constexpr bool isSpace(char32_t c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f
        || c == 0x3000;
}

// The length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead)
{
    // The high bits of a lead byte give the length: 0xc2 starts two bytes, 0xe2 three, 0xf0 four.
    // ASCII and a stray continuation byte both give 1, and codePoint() tells them apart.
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 1;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The code point of one well-formed UTF-8 sequence of up to three bytes; 0, which is no space,
// for anything else, as a malformed sequence reads as a replacement character on the desktop.
char32_t codePoint(std::string_view sequence)
{
    // The length the lead byte promises must be the length at hand, so a sequence cut off by the
    // end of the text gives 0. Four-byte sequences give 0 as well, which loses nothing here: the
    // highest space in isSpace() is U+3000, and that takes three bytes.
    if (sequence.empty() || sequence.size() > 3
        || sequenceLength(static_cast<unsigned char>(sequence.front())) != sequence.size()
        || !std::all_of(sequence.begin() + 1, sequence.end(), isContinuation))
        return 0;
    const auto byte = [&](std::size_t i) {
        return char32_t(static_cast<unsigned char>(sequence[i]));
    };
    switch (sequence.size()) {
    case 1:
        // A lone byte 0x85 or 0xa0 is not the control or space of that number, which UTF-8 writes
        // as 0xc2 0x85 and 0xc2 0xa0.
        return byte(0) < 0x80 ? byte(0) : 0;
    case 2: {
        const char32_t c = ((byte(0) & 0x1f) << 6) | (byte(1) & 0x3f);
        // Refuses overlong forms: 0xc0 0xa0 would otherwise decode to 0x20 and be trimmed as a
        // space.
        return c >= 0x80 ? c : 0;
    }
    default: {
        // For example, 0xe2 0x80 0x89 gives 0x2000 | 0 | 0x09 = 0x2009, a thin space.
        const char32_t c = ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
        return c >= 0x800 ? c : 0;
    }
    }
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text.front()));
        if (!isSpace(codePoint(text.substr(0, length))))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Steps back over at most two continuation bytes to find where the last character starts,
        // since the longest space is three bytes. If no lead byte turns up, codePoint() gives 0
        // and the trimming stops.
        while (start > 0 && text.size() - start < 3 && isContinuation(text[start]))
            --start;
        const std::string_view last = text.substr(start);
        if (!isSpace(codePoint(last)))
            break;
        text.remove_suffix(last.size());
    }
    return text;
}

constexpr bool withinLimits(const InputSpec &spec, double value)
{
    // Both ends count as within, and NaN is outside, as each comparison with it is false.
    return value >= spec.minimum && value <= spec.maximum;
}

// Entry i describes input i, and has every field a window needs.
constexpr bool complete(const InputSpec &spec, std::size_t index)
{
    // The position check matters most: specOf() indexes the table by the enum's value, so an entry
    // out of place would describe another input.
    return spec.input == Input(index) && !spec.name.empty() && !spec.caption.empty()
        && !spec.accessibleName.empty() && !spec.symbol.empty() && spec.scale >= Scale::Count
        && spec.scale <= Scale::Ratio && spec.minimum < spec.maximum && spec.step > 0
        && spec.decimals >= 0 && withinLimits(spec, spec.starting)
        && (!spec.table
            || (spec.table->step > 0 && spec.table->from < spec.table->to
                && withinLimits(spec, spec.table->from) && withinLimits(spec, spec.table->to)));
}

constexpr bool allInputsComplete()
{
    for (std::size_t i = 0; i < inputSpecs.size(); ++i) {
        if (!complete(inputSpecs[i], i))
            return false;
    }
    return true;
}
static_assert(allInputsComplete(), "every input needs a complete description, in enum order");

// Far past any count's limits, and still a whole number that a double and llround hold.
constexpr double largestCount = 1e15;

} // namespace

namespace detail {

std::int64_t whole(double value)
{
    // NaN fails the comparison too and gives 0, so llround() gets only numbers it can hold. Halves
    // go away from zero: 2.5 becomes 3.
    return std::abs(value) <= largestCount ? std::llround(value) : 0;
}

double largestCorrelationHeld(double alpha1, double alpha2)
{
    const double scale = std::pow(10.0, specOf(Input::Correlation).decimals);
    // Rounded down, not to nearest, so that the limit still holds after the cut to the box's
    // decimals. With two decimals a limit of 0.876 gives 0.87, where rounding would give 0.88 and
    // pass it.
    return std::floor(largestCorrelation(alpha1, alpha2) * scale) / scale;
}

} // namespace detail

const InputSpec &specOf(Input input)
{
    // No bounds check: the input must be one of the enum's that has an entry.
    return inputSpecs[std::size_t(input)];
}

std::optional<Input> inputNamed(std::string_view name)
{
    const auto named = std::find_if(inputSpecs.begin(), inputSpecs.end(),
                                    [name](const InputSpec &spec) { return spec.name == name; });
    return named == inputSpecs.end() ? std::nullopt : std::optional(named->input);
}

double tableLimit(Input input)
{
    const InputSpec &spec = specOf(input);
    // Counts and ratios may go to ten times the box's own maximum, while proportions and
    // percentages end where their scale does.
    switch (spec.scale) {
    case Scale::Count:
    case Scale::Ratio:
        return spec.maximum * 10;
    case Scale::Proportion:
        return 1;
    case Scale::Percent:
        return 100;
    }
    return spec.maximum;
}

InputSpec tableRangeSpec(Input input)
{
    // A copy that keeps the caption, decimals and scale, so readInput() can take it in place of
    // the input's own description and name the wider limits in its message.
    InputSpec spec = specOf(input);
    spec.minimum = 0;
    spec.maximum = tableLimit(input);
    return spec;
}

namespace {

// Why a text is no value of an input's, which readInput() and keptText() put in words.
enum class Flaw { None, NoNumber, Empty, Decimals, Below, Above };

struct TextReading
{
    ReadState state;
    double value;
    Flaw flaw;
};

// The first flaw found decides, in the order characters, emptiness, decimals, limits. Only a
// character that is neither a digit nor the first separator makes the text Refused, and a minus
// sign is one; the other flaws leave it Incomplete.
TextReading readText(const InputSpec &spec, std::string_view typed)
{
    std::size_t separator = std::string_view::npos;
    std::string number(typed);
    for (std::size_t i = 0; i < number.size(); ++i) {
        char &c = number[i];
        // A comma is a decimal separator, not one for thousands: "1,5" becomes "1.5" with one
        // decimal, and "1,234" has three decimals, too many for a whole number. A second separator
        // falls through to the refusal.
        if ((c == '.' || c == ',') && separator == std::string_view::npos) {
            separator = i;
            c = '.';
        } else if (c < '0' || c > '9') {
            return {ReadState::Refused, notANumber, Flaw::NoNumber};
        }
    }
    const bool point = separator != std::string_view::npos;
    const std::size_t decimals = point ? number.size() - separator - 1 : 0;
    // True for an empty text and for a separator alone, neither of which has a digit.
    if (number.size() == (point ? 1 : 0))
        return {ReadState::Incomplete, notANumber, typed.empty() ? Flaw::Empty : Flaw::NoNumber};
    // Counts typed digits, trailing zeros included, so "5.0" is too long for an input without
    // decimals while "5." is not.
    if (decimals > std::size_t(std::max(spec.decimals, 0)))
        return {ReadState::Incomplete, notANumber, Flaw::Decimals};
    // Digits alone fail to read only when there are too many for a double: far past any limit.
    const double value = readNumber(number).value_or(std::numeric_limits<double>::infinity());
    if (value < spec.minimum)
        return {ReadState::Incomplete, notANumber, Flaw::Below};
    // Infinity, which stands in for an unreadably long number, ends up here as Above.
    if (!(value <= spec.maximum))
        return {ReadState::Incomplete, notANumber, Flaw::Above};
    return {ReadState::Valid, value, Flaw::None};
}

// 10^decimals, exactly: every power of ten up to 10^22 is a double.
double unitsPerOne(const InputSpec &spec)
{
    double units = 1;
    for (int i = 0; i < spec.decimals; ++i)
        units *= 10;
    return units;
}

} // namespace

InputReading readInput(const InputSpec &spec, std::string_view text)
{
    const TextReading reading = readText(spec, trimmed(text));
    const std::string caption(spec.caption);
    switch (reading.flaw) {
    case Flaw::None:
        return {ReadState::Valid, reading.value, {}};
    case Flaw::Decimals:
        return {reading.state, notANumber,
                spec.decimals == 0
                    ? caption + ": a whole number"
                    : caption + ": at most " + std::to_string(spec.decimals) + " decimals"};
    // These share one message, the range to type within, while keptText() tells them apart.
    case Flaw::NoNumber:
    case Flaw::Empty:
    case Flaw::Below:
    case Flaw::Above:
        break;
    }
    return {reading.state, notANumber,
            caption + ": from " + valueText(spec.input, spec.minimum) + " to "
                + valueText(spec.input, spec.maximum)};
}

// Empty when the text reads as a valid value. Otherwise it names what was wrong and the value kept
// instead: with two decimals allowed, "0.123" gives "0.123 has more than 2 decimals".
std::string keptText(const InputSpec &spec, std::string_view text, double kept)
{
    const std::string_view typed = trimmed(text);
    const TextReading reading = readText(spec, typed);
    std::string why;
    switch (reading.flaw) {
    case Flaw::None:
        return {};
    case Flaw::NoNumber:
        why = std::string(typed) + " is no number";
        break;
    case Flaw::Empty:
        why = "nothing typed";
        break;
    case Flaw::Decimals:
        why = std::string(typed)
            + (spec.decimals == 0 ? std::string(" is not a whole number")
                                  : " has more than " + std::to_string(spec.decimals)
                       + (spec.decimals == 1 ? " decimal" : " decimals"));
        break;
    case Flaw::Below:
        why = std::string(typed) + " is below " + valueText(spec.input, spec.minimum);
        break;
    case Flaw::Above:
        why = std::string(typed) + " is above " + valueText(spec.input, spec.maximum);
        break;
    }
    return std::string(spec.caption) + ": " + why + "; kept " + boxText(spec, kept);
}

double heldValue(const InputSpec &spec, double value)
{
    // Rounds in whole units of the last decimal, then divides: with two decimals 0.706 becomes
    // 70.6, 71 and 0.71. Dividing by an exact power of ten gives the double nearest to the
    // decimal.
    const double units = unitsPerOne(spec);
    return std::round(value * units) / units;
}

double steppedValue(const InputSpec &spec, double value, int steps)
{
    const double units = unitsPerOne(spec);
    // Value and step are added as whole units, so repeated steps gather no rounding error: 0.70
    // and three steps of 0.05 are 70 + 15 = 85, or 0.85. A negative number of steps goes down, and
    // the limits stop both ways.
    const double stepped = std::round(value * units) + std::round(spec.step * units) * steps;
    return std::clamp(stepped / units, spec.minimum, spec.maximum);
}

std::string boxText(const InputSpec &spec, double value)
{
    if (spec.scale == Scale::Count)
        return decimalText(std::round(value), 0, 0);
    std::string text = decimalText(value, spec.decimals, spec.decimals);
    // "0.70" is shown as ".70", which readText() takes back, while "1.00" keeps its digit.
    if (spec.scale == Scale::Proportion && text.starts_with("0."))
        text.erase(0, 1);
    return text;
}

Inputs startingInputs(const TestQuestion &start)
{
    Inputs inputs;
    for (const InputSpec &spec : inputSpecs)
        inputs[spec.input] = spec.starting;
    // After the loop, as it overwrites some of the values set there, and before sampleSize(),
    // which goes with these values. The method is not the calculator's and stays as Inputs has it.
    inputs = withCalculator(inputs, start);
    // The Power question starts at the size the test needs, so that it shows the power asked for.
    const SampleSize needed = sampleSize(start, inputs.method);
    // Without a finite size within the box's limits, Subjects keeps its starting value from the
    // table.
    if (needed.outcome == SampleSize::Outcome::Finite
        && withinLimits(specOf(Input::Subjects), double(needed.n)))
        inputs[Input::Subjects] = double(needed.n);
    inputs[Input::PlanningAlpha] = start.alternativeAlpha;
    for (const Input items : {Input::Items1, Input::Items2, Input::ScaleItems1, Input::ScaleItems2})
        inputs[items] = double(start.k);
    // The inputs of both designs are filled, whichever is chosen, so that switching the design
    // finds values in place.
    for (const auto &[first, second] :
         {std::pair{Input::Alpha1, Input::Alpha2}, {Input::ScaleAlpha1, Input::ScaleAlpha2}}) {
        inputs[first] = start.nullAlpha;
        inputs[second] = start.alternativeAlpha;
    }
    // Within what the alphas allow, so that the question starts with an answer.
    inputs[Input::Correlation]
        = std::min(inputs[Input::Correlation],
                   detail::largestCorrelationHeld(start.nullAlpha, start.alternativeAlpha));
    return inputs;
}

Inputs withCalculator(Inputs inputs, const TestQuestion &calculator)
{
    // Overwrites what a test question holds and leaves the rest, such as the method and the
    // design, as passed in.
    inputs[Input::Items] = double(calculator.k);
    inputs[Input::TypeOneRate] = calculator.typeOneRate;
    inputs.tails = calculator.tails;
    inputs[Input::NullAlpha] = calculator.nullAlpha;
    inputs[Input::AlternativeAlpha] = calculator.alternativeAlpha;
    inputs[Input::Power] = calculator.power;
    return inputs;
}

std::optional<Design> designOf(Input input)
{
    // An input of neither design gives none, which isShown() takes as belonging to both.
    switch (input) {
    case Input::Items1:
    case Input::Items2:
    case Input::Alpha1:
    case Input::Alpha2:
    case Input::SizeRatio:
        return Design::Independent;
    case Input::ScaleItems1:
    case Input::ScaleItems2:
    case Input::ScaleAlpha1:
    case Input::ScaleAlpha2:
    case Input::Correlation:
        return Design::SameSubjects;
    default:
        return std::nullopt;
    }
}

std::optional<Comparison> comparisonOf(Input input)
{
    switch (input) {
    case Input::ObtainedItems2:
    case Input::ObtainedSubjects2:
        return Comparison::Independent;
    case Input::ObtainedScaleItems2:
    case Input::ObtainedCorrelation:
        return Comparison::SameSubjects;
    default:
        return std::nullopt;
    }
}

bool isShown(Input input, const Inputs &inputs)
{
    // Handled first because it belongs to both comparisons, and comparisonOf() can name only one.
    if (input == Input::SecondObtainedAlpha)
        return inputs.comparison != Comparison::None;
    const std::optional<Comparison> comparison = comparisonOf(input);
    const std::optional<Design> design = designOf(input);
    // An input tied to a design or comparison needs that one chosen: SizeRatio gives
    // Design::Independent and is hidden under Design::SameSubjects. One tied to neither passes
    // both tests.
    return (!design || *design == inputs.design)
        && (!comparison || *comparison == inputs.comparison);
}

TestQuestion testQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .nullAlpha = inputs[Input::NullAlpha],
            .alternativeAlpha = inputs[Input::AlternativeAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .power = inputs[Input::Power]};
}

PowerQuestion powerQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .nullAlpha = inputs[Input::NullAlpha],
            .alternativeAlpha = inputs[Input::AlternativeAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .n = whole(inputs[Input::Subjects])};
}

PrecisionQuestion precisionQuestion(const Inputs &inputs)
{
    // The assurance goes along whatever the criterion is.
    return {.k = whole(inputs[Input::Items]),
            .planningAlpha = inputs[Input::PlanningAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .width = inputs[Input::Width],
            .criterion = inputs.criterion,
            .assurance = inputs[Input::Assurance]};
}

TwoAlphaQuestion twoAlphaQuestion(const Inputs &inputs)
{
    const bool independent = inputs.design == Design::Independent;
    // Each design has its own boxes for items and alphas, and this picks the pair member that goes
    // with the design chosen. The size ratio and the correlation are passed on under either
    // design.
    const auto value = [&](Input group, Input scale) {
        return inputs[independent ? group : scale];
    };
    return {.design = inputs.design,
            .k1 = whole(value(Input::Items1, Input::ScaleItems1)),
            .k2 = whole(value(Input::Items2, Input::ScaleItems2)),
            .alpha1 = value(Input::Alpha1, Input::ScaleAlpha1),
            .alpha2 = value(Input::Alpha2, Input::ScaleAlpha2),
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .power = inputs[Input::Power],
            .sizeRatio = inputs[Input::SizeRatio],
            .correlation = inputs[Input::Correlation]};
}

std::string valueText(Input input, double value)
{
    const InputSpec &spec = specOf(input);
    if (!std::isfinite(value))
        return {};
    switch (spec.scale) {
    case Scale::Count:
        // Past the largest count the text is empty, as whole() would give 0 and show a wrong
        // number.
        return std::abs(value) <= largestCount ? groupedText(whole(value)) : std::string();
    case Scale::Proportion:
        return proportionText(value, spec.decimals);
    case Scale::Ratio:
        return decimalText(value, spec.decimals, spec.decimals);
    case Scale::Percent:
        break;
    }
    return decimalText(value, spec.decimals, 0);
}

std::string limitsText(Input input)
{
    // The limits are those of the input's own box, not the wider ones of tableRangeSpec().
    const InputSpec &spec = specOf(input);
    return std::string(spec.caption) + " from " + valueText(input, spec.minimum) + " to "
        + valueText(input, spec.maximum);
}

} // namespace model::planning
