/*
 * On x86 builds with GCC-style builtins, issues vzeroupper only when the processor reports AVX;
 * elsewhere the call does nothing.
 */
#include "VectorState.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

namespace {

__attribute__((target("avx"))) void zeroUpperHalves()
{
    __builtin_ia32_vzeroupper();
}

} // namespace

void clearUpperVectorState()
{
    // Probed once, on the first call.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpperHalves();
}

#else

void clearUpperVectorState() {}

#endif
