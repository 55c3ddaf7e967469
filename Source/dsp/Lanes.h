#pragma once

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

// |x| lane by lane: the sign bit cleared, as std::fabs does.
inline Float4 Abs(Float4 x)
{
    return __builtin_bit_cast(Float4, __builtin_bit_cast(Int4, x) & 0x7fffffff);
}
