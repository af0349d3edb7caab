#include "model/vectorstate.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>

namespace model {

namespace {

// vzeroupper is an AVX instruction, and the Windows build starts on any x86-64. The check also
// asks whether the system saves the AVX state.
const bool hasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

__attribute__((target("avx"))) void zeroUpper() noexcept
{
    _mm256_zeroupper();
}

} // namespace

void clearUpperVectorState() noexcept
{
    if (hasAvx)
        zeroUpper();
}

} // namespace model

#else

namespace model {

void clearUpperVectorState() noexcept { }

} // namespace model

#endif
