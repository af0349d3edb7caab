#include "model/samplesize.h"

#include <cassert>
#include <cmath>

#include "model/vectorstate.h"

namespace model {

const Deviate &type1ErrorRow(int position)
{
    assert(position >= 1 && position <= int(type1ErrorTable.size()));
    return type1ErrorTable[std::size_t(position - 1)];
}

const Deviate &powerRow(int position)
{
    assert(position >= 1 && position <= int(powerTable.size()));
    return powerTable[std::size_t(position - 1)];
}

// Evaluated step by step in this order: published results are reproduced only so.
double sampleSize(const SliderInputs &inputs)
{
    clearUpperVectorState();
    // In doubles, where no k overflows; for any k below 2^53 the same values as in integers.
    const double items = static_cast<double>(inputs.k);
    const double f = (2.0 * items) / (items - 1.0);
    const double s = inputs.Type1 + inputs.Type2;
    const double a = f * (s * s);
    const double x = (1.0 - inputs.o) / (1.0 - inputs.r);
    const double L = std::log(x);
    const double v = a / (L * L) + 2.0;
    return std::ceil(v);
}

} // namespace model
