#pragma once

#include <cstdint>
#include <cstring>

// The hot loops are compiled twice, for the baseline instruction set and for
// AVX2, and the loader picks the version the processor can run (an ifunc,
// so glibc on Linux). Both give the same bits: every lane operation is the
// same IEEE operation and nothing is fused. Clang does not clone templates,
// so the macro is empty there and its builds keep one baseline path; a
// build can also empty it by defining it on the command line.
#ifndef ZEL_VECTOR_CLONES
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__)
#define ZEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZEL_VECTOR_CLONES
#endif
#endif

// Four floats or ints in one vector register. Every arithmetic operation acts
// on each lane exactly as the scalar operation would (the library is built
// with -ffp-contract=off, so nothing is fused or reassociated), so code
// written on lanes gives bit for bit what the same code on single values
// gives, for a fraction of the instructions.
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

// Truncation toward zero, lane by lane, as static_cast<int> does.
inline Int4 TruncateToInt(Float4 x)
{
    return __builtin_convertvector(x, Int4);
}

inline Float4 ToFloat(Int4 x)
{
    return __builtin_convertvector(x, Float4);
}

// The lanes of `value` where `mask` is set (all ones), 0 elsewhere.
inline Float4 Masked(Int4 mask, Float4 value)
{
    return __builtin_bit_cast(Float4, mask & __builtin_bit_cast(Int4, value));
}

// Four consecutive floats in and out of a vector, at any alignment.
inline Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Swaps rows and columns of the 4 x 4 matrix with rows a, b, c, d: four
// frames of four lanes become four lanes of four frames, and back.
inline void Transpose(Float4& a, Float4& b, Float4& c, Float4& d)
{
    const Float4 ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Float4 ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Float4 cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Float4 cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// a where c holds, b elsewhere, picked by bit masks rather than a branch: on
// audio such conditions often come in no pattern a branch predictor could
// learn.
inline float Choose(bool c, float a, float b)
{
    const uint32_t mask = 0u - static_cast<uint32_t>(c);
    return __builtin_bit_cast(float,
                              (__builtin_bit_cast(uint32_t, a) & mask) | (__builtin_bit_cast(uint32_t, b) & ~mask));
}
