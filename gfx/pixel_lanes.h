// Eight 16-bit pixels in one SSE2 register: the unaligned load and store that
// the row loops of the blits and of the contact test share.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace quillo::lanes {

inline __m128i Load8(const uint16_t* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
}

inline void Store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(static_cast<void*>(p)), v);
}

}  // namespace quillo::lanes
#endif
