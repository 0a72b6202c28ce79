#pragma once
// The pixel kernels behind image drawing: opaque and keyed rectangle copies,
// fills and blends on RGB 5-6-5 buffers. The fast versions use the widest
// vector unit the CPU has; each gives exactly the pixels of its plain
// per-pixel reference below. Strides are in pixels.

#include <cstddef>
#include <cstdint>

namespace quillo::blit {

// Row-wise copy of w x h pixels. Source and destination must not overlap.
void CopyRect(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w, int h);
// The same, leaving the destination as it is wherever the source is `key`.
// Every row is copied whole, key pixels left out by a mask: keyed sprites
// draw fastest so (a list of their opaque runs, copied run by run, costs more
// in branches and address arithmetic than the key pixels it skips).
void CopyRectKeyed(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w, int h,
                   uint16_t key);

// Sets w x h pixels to `pixel`.
void FillRect(uint16_t* dst, int stride, int w, int h, uint16_t pixel);
// Moves each channel of w x h pixels towards the target's by factor/256
// (factor 0..256): c' = c + floor((t - c + 64) * factor / 256) - floor(factor / 4).
void BlendRect(uint16_t* p, int stride, int w, int h, int factor, uint16_t target);

// The blend of two pixels packed in one 32-bit word, both halves at once.
uint32_t BlendPair(uint32_t pair, int factor, uint16_t target);

// Plain per-pixel references (tests and benchmarks compare against these).
void CopyRectKeyedReference(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w,
                            int h, uint16_t key);
uint16_t BlendPixelReference(uint16_t p, int factor, uint16_t target);
void BlendRectReference(uint16_t* p, int stride, int w, int h, int factor, uint16_t target);

// Which vector unit the fast paths use ("avx512", "avx2", "sse2" or
// "scalar"): the widest the CPU has unless UseVectorUnit chose another.
const char* VectorUnit();
// Makes the fast paths use the named unit, so that tests and benchmarks can
// put every unit the CPU has beside the references. False, and nothing
// changes, for a unit the CPU lacks or an unknown name. Not while another
// thread draws.
bool UseVectorUnit(const char* name);

}  // namespace quillo::blit
