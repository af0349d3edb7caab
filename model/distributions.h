#pragma once

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>

// Boost.Math as the model uses it, for the model's own sources.
namespace model::distributions {

namespace policies = boost::math::policies;

// Errors come back as nan or infinity, which the callers answer in words; nothing is thrown.
// Working in double rather than long double makes the F quantiles ten times faster, fast enough
// for a whole table at every keystroke, and rounds no published answer differently.
using Policy = policies::policy<
    policies::domain_error<policies::ignore_error>, policies::pole_error<policies::ignore_error>,
    policies::overflow_error<policies::ignore_error>,
    policies::evaluation_error<policies::ignore_error>,
    policies::rounding_error<policies::ignore_error>, policies::promote_double<false>>;
using Normal = boost::math::normal_distribution<double, Policy>;
using FisherF = boost::math::fisher_f_distribution<double, Policy>;

// The value F passes with probability `tail`, as 1 over the lower quantile of F with the
// degrees of freedom swapped: accurate for small tails, where a quantile near one would not be,
// and Boost's complement quantile trips GCC's maybe-uninitialized warning once inlined.
inline double upperQuantile(const FisherF &f, double tail)
{
    return 1.0
        / boost::math::quantile(FisherF(f.degrees_of_freedom2(), f.degrees_of_freedom1()), tail);
}

} // namespace model::distributions
