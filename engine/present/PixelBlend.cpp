/*
 * Blends rows of 32-bit RGBA pixels with alpha as the fourth byte: source over destination, the
 * same with a colour and alpha modulation, and one colour over a row. Each public call lets a
 * vector kernel take whole groups of pixels and finishes the rest with the scalar routine, so both
 * must round alike to the last bit. MatchesRenderer compares the results with SDL's own blending
 * byte for byte, which makes the exact truncations part of the contract.
 */
#include "engine/present/PixelBlend.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Elsewhere the kernels are left out and the scalar loops do all the work.
#define SNOOPWELL_BLEND_X86 1
#endif

namespace engine::blend {

namespace {

// Limits the kernels for all later calls: None leaves the scalar loops, Widest allows AVX2 where
// the processor has it, and other values stop at SSE2.
Simd cap = Simd::Widest;

// x/255 rounded down, exact for every product of two bytes.
inline unsigned Div255(unsigned x) {
    // Multiplying by 32897 and shifting by 23 replaces the division: 254 gives 0, 255 gives 1 and
    // 65025 gives 255. The largest product, 65025 * 32897, still fits in 32 bits.
    return (x * 0x8081u) >> 23;
}

// Divides by 256, not 255, and truncates each term separately. Source 200 with alpha 128 over 100
// gives 100 + 49 = 149.
inline void OverOne(const uint8_t* s, uint8_t* d) {
    unsigned a = s[3];
    // Clear and opaque pixels need their own paths, because the shift would lose a step: 100 * 255
    // >> 8 is 99, so a clear pixel would darken what lies under it.
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    unsigned ia = 255 - a;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(((s[c] * a) >> 8) + ((d[c] * ia) >> 8));
    d[3] = static_cast<uint8_t>(((a * 255) >> 8) + ((d[3] * ia) >> 8));
}

// Applies the modulation first and then blends, truncating after each product. Source 200 with mod
// 128 becomes 100; at alpha 180 that adds 70, and a destination of 50 adds 14, giving 84. Division
// by 255 is exact at both ends, so clear and opaque pixels need no special path.
inline void OverModulatedOne(const uint8_t* s, uint8_t* d, const uint8_t* m) {
    unsigned a = Div255(s[3] * unsigned{m[3]});
    unsigned ia = 255 - a;
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(Div255(Div255(s[c] * unsigned{m[c]}) * a) + Div255(ia * d[c]));
    d[3] = static_cast<uint8_t>(a + Div255(ia * d[3]));
}

// Expects the colour already multiplied by its alpha, with the alpha itself as the fourth value,
// so only the destination is scaled for each pixel.
inline void FillOverOne(uint8_t* d, const unsigned* premultiplied, unsigned ia) {
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(premultiplied[c] + Div255(ia * d[c]));
}

#ifdef SNOOPWELL_BLEND_X86

// Both widths share one shape: pixels widened to 16-bit lanes, two per 128 bits, each pixel's alpha
// spread over its four lanes; the alpha lane takes 255 where colour takes alpha.

__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i x) {
    // The high half of the product is a shift by 16, and 7 more make the 23 of Div255. The
    // multiply must be unsigned, since both the constant and products up to 65025 exceed a signed
    // 16-bit lane.
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

inline __m128i Div255Sse2(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Handles eight pixels a round and returns how many it has dealt with, leaving up to seven for the
// scalar loop. The target attribute allows AVX2 in this function alone, so it may be called only
// after HasAvx2 says yes.
__attribute__((target("avx2"))) size_t OverAvx2(const uint8_t* src, uint8_t* dst, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i ff = _mm256_set1_epi16(255);
    // Arguments run from the highest lane down, so 255 lands in the fourth lane of each pixel, its
    // alpha.
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        __m256i a32 = _mm256_srli_epi32(s, 24);
        __m256i clear = _mm256_cmpeq_epi32(a32, zero);
        // Eight clear pixels leave the destination untouched, without reading or writing it.
        if (_mm256_movemask_epi8(clear) == -1) continue;
        __m256i full = _mm256_cmpeq_epi32(a32, opaque);
        if (_mm256_movemask_epi8(full) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * i));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            // Unpacking works within each 128-bit half, and so does the pack below, so the pixels
            // return to their original order.
            __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            // Selector 0xFF copies the fourth lane, the alpha, over all four lanes of a pixel.
            __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
            // OR with 255 makes the alpha lane's factor 255 and leaves alpha in the colour lanes,
            // as in OverOne. The XOR below yields 255 - a, because a fits in eight bits.
            __m256i ms = _mm256_or_si256(a, alphaLane);
            __m256i md = _mm256_xor_si256(a, ff);
            half[h] = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, ms), 8),
                                       _mm256_srli_epi16(_mm256_mullo_epi16(d16, md), 8));
        }
        __m256i out = _mm256_packus_epi16(half[0], half[1]);
        // In a mixed group the shifted result is wrong by a step for clear and opaque pixels, so
        // these take the untouched destination or source, as the scalar early returns do.
        out = _mm256_blendv_epi8(out, d, clear);
        out = _mm256_blendv_epi8(out, s, full);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), out);
    }
    return i;
}

__attribute__((target("avx2"))) size_t OverModulatedAvx2(const uint8_t* src, uint8_t* dst, size_t n,
                                                         const uint8_t* m) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i mod = _mm256_set_epi16(m[3], m[2], m[1], m[0], m[3], m[2], m[1], m[0], m[3], m[2], m[1],
                                         m[0], m[3], m[2], m[1], m[0]);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        // Skipping a fully clear group only saves work; the arithmetic below would give the
        // destination back unchanged.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero)) == -1) continue;
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * i));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            __m256i s1 = Div255Avx2(_mm256_mullo_epi16(s16, mod));
            // Alpha is spread after modulation, so both the source and destination weights use the
            // modulated value.
            __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s1, 0xFF), 0xFF);
            // The alpha lane is multiplied by 255 and divided by 255 again, so the modulated alpha
            // comes through unchanged.
            __m256i s2 = Div255Avx2(_mm256_mullo_epi16(s1, _mm256_or_si256(a, alphaLane)));
            half[h] = _mm256_add_epi16(s2, Div255Avx2(_mm256_mullo_epi16(_mm256_sub_epi16(ff, a), d16)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), _mm256_packus_epi16(half[0], half[1]));
    }
    return i;
}

// The same steps as OverAvx2 on four pixels a round, with up to three left for the scalar loop.
size_t OverSse2(const uint8_t* src, uint8_t* dst, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i ff = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        __m128i a32 = _mm_srli_epi32(s, 24);
        __m128i clear = _mm_cmpeq_epi32(a32, zero);
        // One mask bit for each of the 16 bytes, so 0xFFFF means all four pixels are clear.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        __m128i full = _mm_cmpeq_epi32(a32, opaque);
        if (_mm_movemask_epi8(full) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            half[h] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a, alphaLane)), 8),
                                    _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a, ff)), 8));
        }
        __m128i out = _mm_packus_epi16(half[0], half[1]);
        // AND and ANDNOT pick per pixel between two values, as SSE2 has no blend instruction. A
        // pixel cannot be both clear and opaque, so the two picks do not disturb each other.
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        out = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
    }
    return i;
}

// Four pixels a round with the arithmetic of OverModulatedOne; clear pixels within a mixed group
// need no mask, since exact division preserves their destination.
size_t OverModulatedSse2(const uint8_t* src, uint8_t* dst, size_t n, const uint8_t* m) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i mod = _mm_set_epi16(m[3], m[2], m[1], m[0], m[3], m[2], m[1], m[0]);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i s1 = Div255Sse2(_mm_mullo_epi16(s16, mod));
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s1, 0xFF), 0xFF);
            __m128i s2 = Div255Sse2(_mm_mullo_epi16(s1, _mm_or_si128(a, alphaLane)));
            half[h] = _mm_add_epi16(s2, Div255Sse2(_mm_mullo_epi16(_mm_sub_epi16(ff, a), d16)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_packus_epi16(half[0], half[1]));
    }
    return i;
}

// Takes the premultiplied colour and inverse alpha from FillOver. They are the same for each
// pixel, so no alpha has to be spread or tested.
size_t FillOverSse2(uint8_t* dst, size_t n, const unsigned* p, unsigned ia) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour =
        _mm_set_epi16(static_cast<short>(p[3]), static_cast<short>(p[2]), static_cast<short>(p[1]),
                      static_cast<short>(p[0]), static_cast<short>(p[3]), static_cast<short>(p[2]),
                      static_cast<short>(p[1]), static_cast<short>(p[0]));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(ia));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i lo = _mm_add_epi16(colour, Div255Sse2(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse)));
        __m128i hi = _mm_add_epi16(colour, Div255Sse2(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_packus_epi16(lo, hi));
    }
    return i;
}

bool HasAvx2() {
    // The processor is asked once, while the cap is read on each call so that CapSimd takes effect
    // at once.
    static const bool has = __builtin_cpu_supports("avx2");
    return has && cap == Simd::Widest;
}

#endif

}  // namespace

void CapSimd(Simd widest) {
    cap = widest;
}

void Over(const uint8_t* src, uint8_t* dst, size_t pixels) {
    size_t i = 0;
#ifdef SNOOPWELL_BLEND_X86
    // The kernel's count is where the scalar loop resumes: of 67 pixels, 64 go through vectors and
    // 3 through OverOne.
    if (cap != Simd::None) i = HasAvx2() ? OverAvx2(src, dst, pixels) : OverSse2(src, dst, pixels);
#endif
    for (; i < pixels; ++i) OverOne(src + 4 * i, dst + 4 * i);
}

void OverModulated(const uint8_t* src, uint8_t* dst, size_t pixels, const uint8_t mod[4]) {
    size_t i = 0;
#ifdef SNOOPWELL_BLEND_X86
    if (cap != Simd::None)
        i = HasAvx2() ? OverModulatedAvx2(src, dst, pixels, mod) : OverModulatedSse2(src, dst, pixels, mod);
#endif
    for (; i < pixels; ++i) OverModulatedOne(src + 4 * i, dst + 4 * i, mod);
}

void FillOver(uint8_t* dst, size_t pixels, const uint8_t rgba[4]) {
    unsigned a = rgba[3], ia = 255 - a;
    // Premultiplied once for the whole row. Channel 200 at alpha 254 becomes 199; over a
    // destination of 255 with inverse 1 it gives 199 + 1 = 200.
    const unsigned premultiplied[4] = {Div255(rgba[0] * a), Div255(rgba[1] * a), Div255(rgba[2] * a), a};
    size_t i = 0;
#ifdef SNOOPWELL_BLEND_X86
    // Fills use the SSE2 kernel even where AVX2 is available.
    if (cap != Simd::None) i = FillOverSse2(dst, pixels, premultiplied, ia);
#endif
    for (; i < pixels; ++i) FillOverOne(dst + 4 * i, premultiplied, ia);
}

namespace {

// Every alpha over a spread of colours, blended by SDL and here: plain, with each kind of mod, and filled.
bool CheckAgainstSdl() {
    constexpr int kW = 67, kH = 61;  // odd widths reach the tails
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    bool same = src && dst;
    const uint8_t mods[][4] = {
        {255, 255, 255, 255}, {255, 255, 255, 180}, {200, 90, 30, 255}, {17, 250, 128, 3}};
    std::vector<uint8_t> under(static_cast<size_t>(kW) * kH * 4), ours;
    for (const auto& m : mods) {
        if (!same) break;
        // The same seed for each mod repeats the same pixels, so under also suits the fills later
        // on.
        uint32_t seed = 12345;
        auto next = [&seed] { return static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
        for (int y = 0; y < kH; ++y) {
            auto* s = static_cast<uint8_t*>(src->pixels) + y * src->pitch;
            auto* d = static_cast<uint8_t*>(dst->pixels) + y * dst->pitch;
            for (int x = 0; x < kW; ++x) {
                for (int c = 0; c < 4; ++c) {
                    s[4 * x + c] = next();
                    d[4 * x + c] = next();
                }
                int k = y * kW + x;
                // Two pixels in nine are forced clear or opaque, which mixes them into vector
                // groups with partial alphas. The rest count through 0..255, and 4087 pixels are
                // enough for each alpha to occur.
                s[4 * x + 3] = k % 9 == 0 ? 0 : k % 9 == 1 ? 255 : static_cast<uint8_t>(k % 256);
            }
            // The copy is packed without row padding, so it is indexed by kW and not by the
            // surface's pitch.
            std::memcpy(&under[static_cast<size_t>(y) * kW * 4], d, kW * 4);
        }
        ours = under;
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, m[0], m[1], m[2]);
        SDL_SetSurfaceAlphaMod(src, m[3]);
        if (SDL_BlitSurface(src, nullptr, dst, nullptr) != 0) {
            same = false;
            break;
        }
        // Only the mod of all 255 goes through Over; its rounding differs from OverModulated, so
        // each must be compared with the matching SDL path.
        bool plain = m[0] == 255 && m[1] == 255 && m[2] == 255 && m[3] == 255;
        for (int y = 0; y < kH; ++y) {
            const auto* s = static_cast<const uint8_t*>(src->pixels) + y * src->pitch;
            uint8_t* o = &ours[static_cast<size_t>(y) * kW * 4];
            if (plain)
                Over(s, o, kW);
            else
                OverModulated(s, o, kW, m);
            same = same && std::memcmp(o, static_cast<uint8_t*>(dst->pixels) + y * dst->pitch, kW * 4) == 0;
        }
    }
    // Fills, through a software renderer as the game draws them.
    SDL_Renderer* renderer = same ? SDL_CreateSoftwareRenderer(dst) : nullptr;
    same = same && renderer;
    const SDL_Color fills[] = {{0, 0, 0, 137}, {255, 255, 255, 1}, {30, 200, 90, 254}, {7, 8, 9, 255}};
    for (const SDL_Color& c : fills) {
        if (!same) break;
        // Puts back the original destination, so each fill starts from the same pixels.
        for (int y = 0; y < kH; ++y)
            std::memcpy(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch,
                        &under[static_cast<size_t>(y) * kW * 4], kW * 4);
        ours = under;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // The flush makes SDL carry out the queued fill before the bytes are compared.
        same = SDL_RenderFillRect(renderer, nullptr) == 0 && SDL_RenderFlush(renderer) == 0;
        const uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
        for (int y = 0; y < kH && same; ++y) {
            uint8_t* o = &ours[static_cast<size_t>(y) * kW * 4];
            FillOver(o, kW, rgba);
            same = std::memcmp(o, static_cast<uint8_t*>(dst->pixels) + y * dst->pitch, kW * 4) == 0;
        }
    }
    // The renderer goes before dst, the surface it draws into.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    return same;
}

}  // namespace

// The comparison runs on the first call and its answer is kept, so a later CapSimd does not repeat
// it. A surface or renderer that could not be made also counts as no match.
bool MatchesRenderer() {
    static const bool matches = CheckAgainstSdl();
    return matches;
}

}  // namespace engine::blend
