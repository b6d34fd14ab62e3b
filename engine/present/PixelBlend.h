#pragma once
// Row blends for 4-byte pixels with alpha in the fourth byte, rounded exactly as SDL's software blitters
// round them, so that a copy blended here shows the very pixels the renderer's own copy would.
// SelfCheck compares both with this SDL; where its blitters round otherwise, the caller keeps SDL's way.
#include <cstddef>
#include <cstdint>

namespace engine::blend {

// A pixel over another: one at alpha 0 leaves what is under it, one at 255 replaces it, and between
// each byte is (s*a >> 8) + (d*(255-a) >> 8), alpha's own with 255 for a.
void Over(const uint8_t* src, uint8_t* dst, size_t pixels);

// The same tinted and faded: each byte is scaled by its mod (mod[3] for alpha, x*m/255), colour by the
// scaled alpha, and then dst = s + (255-a)*d/255.
void OverModulated(const uint8_t* src, uint8_t* dst, size_t pixels, const uint8_t mod[4]);

// A colour over each pixel, as SDL's blended fill: colour premultiplied by its alpha (c*a/255), then
// dst = c + (255-a)*d/255.
void FillOver(uint8_t* dst, size_t pixels, const uint8_t rgba[4]);

// The widest SIMD the processor has is used; tests reach the narrower paths by capping it.
enum class Simd { Widest, Sse2, None };
void CapSimd(Simd widest);

// Whether the three blends round as this SDL's blitters do for 32-bit RGBA surfaces; decided once.
bool MatchesRenderer();

}  // namespace engine::blend
