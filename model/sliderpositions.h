#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "model/samplesize.h"

namespace model {

// A slider as the calculator's window and the page show it: its key in links, its caption, what
// follows the caption, and its positions.
struct SliderSpec
{
    std::string_view key;
    std::string_view caption;
    std::string_view aside;
    int minimum;
    int maximum;
};
inline constexpr std::array<SliderSpec, 5> sliderSpecs{{
    {"k", "Number of parts/items in test", "", 2, 100},
    {"r", "Value of coefficient alpha under the null hypothesis", "", 1, 99},
    {"o", "Likely value of coefficient alpha under alternative hypothesis", "", 1, 99},
    {"type1", "Type I error rate", "(two-tailed)", 1, int(type1ErrorTable.size())},
    {"power", "Power", "", 1, int(powerTable.size())},
}};
// Before the calculator's answer.
inline constexpr std::string_view resultCaption = "Number of subject needed = ";

// One position of each of the five sliders, numbered as the sliders number them.
struct SliderPosition
{
    std::int64_t k = 2; // items, 2 to 100
    int r = 1; // null value in hundredths, 1 to 99
    int o = 1; // alternative value in hundredths, 1 to 99
    int type1 = 1; // row of type1ErrorTable, from 1
    int power = 1; // row of powerTable, from 1

    // The values the sliders give at this position.
    SliderInputs inputs() const
    {
        return {.r = r / 100.0,
                .k = k,
                .o = o / 100.0,
                .Type1 = type1ErrorTable[std::size_t(type1 - 1)].value,
                .Type2 = powerTable[std::size_t(power - 1)].value};
    }
};

// Every position of the five sliders, 46 million in all, the alternative value changing fastest:
//
//   for (const model::SliderPosition &at : model::EverySliderPosition()) …
class EverySliderPosition final
{
public:
    class Iterator final
    {
    public:
        const SliderPosition &operator*() const { return m_at; }

        Iterator &operator++()
        {
            if (++m_at.o <= 99)
                return *this;
            m_at.o = 1;
            if (++m_at.r <= 99)
                return *this;
            m_at.r = 1;
            if (++m_at.power <= int(powerTable.size()))
                return *this;
            m_at.power = 1;
            if (++m_at.type1 <= int(type1ErrorTable.size()))
                return *this;
            m_at.type1 = 1;
            ++m_at.k;
            return *this;
        }

        bool operator==(std::default_sentinel_t) const { return m_at.k > 100; }

    private:
        SliderPosition m_at;
    };

    static constexpr std::int64_t count = std::int64_t(99) * 99 * 99
        * std::int64_t(type1ErrorTable.size()) * std::int64_t(powerTable.size());

    Iterator begin() const { return {}; }
    std::default_sentinel_t end() const { return std::default_sentinel; }
};

} // namespace model
