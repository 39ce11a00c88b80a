#include "engine/render/span_kernels.h"

#include <algorithm>
#include <atomic>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#define VT_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace vt {

namespace {

// A premultiplied texel over a frame pixel: opaque replaces, clear leaves it alone.
inline void put(uint32_t& d, uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255)
    d = p;
  else if (a)
    d = blendOver(d, p);
}

void straightScalar(const StraightSpan& s, const TintFactors* tint) {
  constexpr int64_t kOne = 65536;
  int64_t u = s.u;
  if (!tint && s.stepU == kOne && (u >> 16) >= s.umin && (u >> 16) + (s.count - 1) <= s.umax) {
    const uint32_t* src = s.line + (u >> 16);
    for (int x = 0; x < s.count; ++x) put(s.dst[x], src[x]);
    return;
  }
  for (int x = 0; x < s.count; ++x, u += s.stepU) {
    uint32_t p = s.line[std::clamp(u >> 16, s.umin, s.umax)];
    if (tint) {
      if (!p) continue;
      p = tintPixel(p, *tint);
    }
    put(s.dst[x], p);
  }
}

void unitScalar(const UnitSpan& s, const TintFactors* tint) {
  for (int x = 0; x < s.count; ++x) {
    uint32_t p = s.src[x];
    if (tint) {
      if (!p) continue;
      p = tintPixel(p, *tint);
    }
    put(s.dst[x], p);
  }
}

// Pixels [from, r.count) of one run.
void turnedRunScalar(const TurnedRuns& s, const TurnedRun& r, const TintFactors* tint,
                     int from = 0) {
  int64_t u = r.u + s.stepU * from, v = r.v + s.stepV * from;
  for (int x = from; x < r.count; ++x, u += s.stepU, v += s.stepV) {
    uint32_t p =
        s.src[std::clamp(v >> 16, s.vmin, s.vmax) * s.stride + std::clamp(u >> 16, s.umin, s.umax)];
    if (tint) {
      if (!p) continue;
      p = tintPixel(p, *tint);
    }
    put(r.dst[x], p);
  }
}

void turnedScalar(const TurnedRuns& s, const TintFactors* tint) {
  for (int i = 0; i < s.count; ++i) turnedRunScalar(s, s.runs[i], tint);
}

void fillScalar(uint32_t* dst, int count, uint32_t color) {
  if ((color >> 24) == 0) return;  // clear leaves the frame as it is
  if ((color >> 24) == 255)
    std::fill(dst, dst + count, color);
  else
    for (int x = 0; x < count; ++x) dst[x] = blendOver(dst[x], color);
}

void unitsScalar(const UnitSpan* spans, int count, const TintFactors* tint) {
  for (int i = 0; i < count; ++i) unitScalar(spans[i], tint);
}

constexpr SpanKernels kScalar{SimdLevel::Scalar, straightScalar, unitsScalar, turnedScalar,
                              fillScalar};

#ifdef VT_X86_KERNELS

// ---- SSE2: four pixels at a time (every x86-64 processor has it) ----

// blendOver on four pixels; lanes whose source alpha is 0 keep the frame pixel.
inline __m128i blend4(__m128i d, __m128i s) {
  const __m128i mask = _mm_set1_epi32(0x00FF00FF), bias = _mm_set1_epi16(0x80);
  __m128i a = _mm_srli_epi32(s, 24);
  __m128i ia = _mm_xor_si128(a, _mm_set1_epi32(255));
  ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
  __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, mask), ia), bias);
  rb = _mm_srli_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), 8);
  __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), mask), ia), bias);
  ag = _mm_andnot_si128(mask, _mm_add_epi16(ag, _mm_srli_epi16(ag, 8)));
  __m128i out = _mm_add_epi8(s, _mm_or_si128(rb, ag));
  __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}

inline __m128i tint4(__m128i s, __m128i factorsRB, __m128i factorsGA) {
  const __m128i mask = _mm_set1_epi32(0x00FF00FF);
  __m128i rb = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(s, mask), factorsRB), 8);
  __m128i ga =
      _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(s, 8), mask), factorsGA), 8);
  return _mm_or_si128(rb, _mm_slli_epi32(ga, 8));
}

// Writes four texels over dst, skipping the work when they are all clear or all opaque.
inline void store4(uint32_t* dst, __m128i s) {
  __m128i a = _mm_srli_epi32(s, 24);
  int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
  if (clear == 0xFFFF) return;
  __m128i* p = reinterpret_cast<__m128i*>(dst);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF)
    _mm_storeu_si128(p, s);
  else
    _mm_storeu_si128(p, blend4(_mm_loadu_si128(p), s));
}

void straightSse2(const StraightSpan& s, const TintFactors* tint) {
  const __m128i rbF = tint ? _mm_set1_epi32(int(tint->b | (tint->r << 16))) : __m128i{};
  const __m128i gaF = tint ? _mm_set1_epi32(int(tint->g | (tint->a << 16))) : __m128i{};
  int x = 0;
  int64_t u = s.u;
  bool contiguous = s.stepU == 65536 && (u >> 16) >= s.umin && (u >> 16) + (s.count - 1) <= s.umax;
  if (contiguous) {
    const uint32_t* src = s.line + (u >> 16);
    for (; x + 4 <= s.count; x += 4) {
      __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      store4(s.dst + x, tint ? tint4(t, rbF, gaF) : t);
    }
  } else {
    for (; x + 4 <= s.count; x += 4) {
      uint32_t t[4];
      for (int k = 0; k < 4; ++k, u += s.stepU) t[k] = s.line[std::clamp(u >> 16, s.umin, s.umax)];
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
      store4(s.dst + x, tint ? tint4(v, rbF, gaF) : v);
    }
  }
  if (x < s.count) {
    StraightSpan rest = s;
    rest.dst += x;
    rest.count -= x;
    rest.u = s.u + s.stepU * x;
    straightScalar(rest, tint);
  }
}

void unitSse2(const UnitSpan& s, const TintFactors* tint) {
  const __m128i rbF = tint ? _mm_set1_epi32(int(tint->b | (tint->r << 16))) : __m128i{};
  const __m128i gaF = tint ? _mm_set1_epi32(int(tint->g | (tint->a << 16))) : __m128i{};
  int x = 0;
  for (; x + 4 <= s.count; x += 4) {
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.src + x));
    store4(s.dst + x, tint ? tint4(t, rbF, gaF) : t);
  }
  if (x < s.count) unitScalar({s.dst + x, s.count - x, s.before + x, s.src + x, 0}, tint);
}

void turnedSse2(const TurnedRuns& s, const TintFactors* tint) {
  const __m128i rbF = tint ? _mm_set1_epi32(int(tint->b | (tint->r << 16))) : __m128i{};
  const __m128i gaF = tint ? _mm_set1_epi32(int(tint->g | (tint->a << 16))) : __m128i{};
  for (int i = 0; i < s.count; ++i) {
    const TurnedRun& r = s.runs[i];
    int x = 0;
    int64_t u = r.u, v = r.v;
    for (; x + 4 <= r.count; x += 4) {
      uint32_t t[4];
      for (int k = 0; k < 4; ++k, u += s.stepU, v += s.stepV)
        t[k] = s.src[std::clamp(v >> 16, s.vmin, s.vmax) * s.stride +
                     std::clamp(u >> 16, s.umin, s.umax)];
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
      store4(r.dst + x, tint ? tint4(p, rbF, gaF) : p);
    }
    if (x < r.count) turnedRunScalar(s, r, tint, x);
  }
}

void fillSse2(uint32_t* dst, int count, uint32_t color) {
  if ((color >> 24) == 0) return;
  const __m128i c = _mm_set1_epi32(int(color));
  int x = 0;
  if ((color >> 24) == 255) {
    for (; x + 4 <= count; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), c);
    fillScalar(dst + x, count - x, color);
    return;
  }
  for (; x + 4 <= count; x += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + x);
    _mm_storeu_si128(p, blend4(_mm_loadu_si128(p), c));
  }
  fillScalar(dst + x, count - x, color);
}

void unitsSse2(const UnitSpan* spans, int count, const TintFactors* tint) {
  for (int i = 0; i < count; ++i) unitSse2(spans[i], tint);
}

constexpr SpanKernels kSse2{SimdLevel::Sse2, straightSse2, unitsSse2, turnedSse2, fillSse2};

// ---- AVX2: eight pixels at a time ----

#define VT_AVX2 __attribute__((target("avx2")))

VT_AVX2 inline __m256i blend8(__m256i d, __m256i s) {
  const __m256i mask = _mm256_set1_epi32(0x00FF00FF), bias = _mm256_set1_epi16(0x80);
  __m256i a = _mm256_srli_epi32(s, 24);
  __m256i ia = _mm256_xor_si256(a, _mm256_set1_epi32(255));
  ia = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
  __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, mask), ia), bias);
  rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
  __m256i ag = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), mask), ia), bias);
  ag = _mm256_andnot_si256(mask, _mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)));
  __m256i out = _mm256_add_epi8(s, _mm256_or_si256(rb, ag));
  __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
  return _mm256_blendv_epi8(out, d, clear);
}

VT_AVX2 inline __m256i tint8(__m256i s, __m256i factorsRB, __m256i factorsGA) {
  const __m256i mask = _mm256_set1_epi32(0x00FF00FF);
  __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, mask), factorsRB), 8);
  __m256i ga = _mm256_srli_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(s, 8), mask), factorsGA), 8);
  return _mm256_or_si256(rb, _mm256_slli_epi32(ga, 8));
}

VT_AVX2 inline void store8(uint32_t* dst, __m256i s) {
  __m256i a = _mm256_srli_epi32(s, 24);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256())) == -1) return;
  __m256i* p = reinterpret_cast<__m256i*>(dst);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255))) == -1)
    _mm256_storeu_si256(p, s);
  else
    _mm256_storeu_si256(p, blend8(_mm256_loadu_si256(p), s));
}

// Eight texels by index: one gather, where eight loads and a reload of them as a vector
// would wait on the stores.
VT_AVX2 inline __m256i fetch8(const uint32_t* src, __m256i index) {
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), index, 4);
}

// The same loaded one by one: on the processors measured (AMD EPYC), eight plain loads and
// inserts issue faster than a gather of texels scattered over several rows.
VT_AVX2 inline __m256i loadEach8(const uint32_t* src, __m256i index) {
  alignas(32) int32_t i[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(i), index);
  asm("" : "+m"(i));  // read back from memory: eight loads issue faster than eight extracts
  __m128i lo = _mm_cvtsi32_si128(int(src[i[0]]));
  __m128i hi = _mm_cvtsi32_si128(int(src[i[4]]));
  lo = _mm_insert_epi32(lo, int(src[i[1]]), 1);
  hi = _mm_insert_epi32(hi, int(src[i[5]]), 1);
  lo = _mm_insert_epi32(lo, int(src[i[2]]), 2);
  hi = _mm_insert_epi32(hi, int(src[i[6]]), 2);
  lo = _mm_insert_epi32(lo, int(src[i[3]]), 3);
  hi = _mm_insert_epi32(hi, int(src[i[7]]), 3);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

VT_AVX2 inline __m256i iota8() {
  return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
}

VT_AVX2 inline __m256i texelIndex(__m256i coord, __m256i lo, __m256i hi) {
  return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(coord, 16), lo), hi);
}

// One coordinate of the eight pixels p..p+7 of a span: start + step * (p + lane).
struct LaneCoordinate {
  int64_t start, step;
  __m256i offsets;  // step * lane
  VT_AVX2 LaneCoordinate(int64_t s, int64_t k)
      : start(s), step(k), offsets(_mm256_mullo_epi32(_mm256_set1_epi32(int(k)), iota8())) {}
  VT_AVX2 __m256i at(int p) const {
    return _mm256_add_epi32(_mm256_set1_epi32(int(start + step * p)), offsets);
  }
};

// The tint of a kernel's texels, chosen once per span: an untinted span (most) then pays
// nothing for it per step.
template <bool On>
struct Tint8;
template <>
struct Tint8<false> {
  VT_AVX2 explicit Tint8(const TintFactors*) {}
  VT_AVX2 __m256i operator()(__m256i s) const { return s; }
};
template <>
struct Tint8<true> {
  __m256i rb, ga;
  VT_AVX2 explicit Tint8(const TintFactors* t)
      : rb(_mm256_set1_epi32(int(t->b | (t->r << 16)))),
        ga(_mm256_set1_epi32(int(t->g | (t->a << 16)))) {}
  VT_AVX2 __m256i operator()(__m256i s) const { return tint8(s, rb, ga); }
};

// Texels along a source row read in place (unit scale, inside the row).
template <class Tint>
struct RowTexels {
  const uint32_t* line;  // the row's first texel
  int first;             // the texel of pixel 0
  LaneCoordinate u;
  __m256i lo, hi;
  Tint tint;
  VT_AVX2 __m256i at(int p) const {
    // A step reaching back before the span reads the row's texels before it (the caller
    // keeps those pixels); only before the row's start are the indices clamped.
    __m256i t = first + p >= 0
                    ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + (first + p)))
                    : fetch8(line, texelIndex(u.at(p), lo, hi));
    return tint(t);
  }
};

// A value kept in a general register: the kernels read a span's fields one by one, where a
// vector load of two fields just stored apart would wait for both stores to drain.
template <class T>
inline T scalar(T v) {
  asm("" : "+r"(v));
  return v;
}

// Texels of a source row read in place, none clamped.
template <class Tint>
struct UnitTexels {
  const uint32_t* src;
  Tint tint;
  VT_AVX2 __m256i at(int p) const {
    return tint(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + p)));
  }
};

// Texels along a source row at any step.
template <class Tint>
struct SteppedTexels {
  const uint32_t* line;
  const uint32_t* limit;
  LaneCoordinate u;
  int64_t umin, umax;
  __m256i lo, hi;
  bool window;
  Tint tint;
  VT_AVX2 __m256i at(int p) const {
    __m256i index = texelIndex(u.at(p), lo, hi), t;
    int64_t first = u.start + u.step * p;
    int base = int(std::min(std::clamp(first >> 16, umin, umax),
                            std::clamp((first + 7 * u.step) >> 16, umin, umax)));
    if (window && line + base + 16 <= limit) {
      // At scales down to one half, eight texels lie within sixteen in a row: two loads and
      // two shuffles fetch them faster than a gather.
      const int* row = reinterpret_cast<const int*>(line);
      __m256i offset = _mm256_sub_epi32(index, _mm256_set1_epi32(base));
      __m256i lowHalf = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
      __m256i highHalf = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 8));
      t = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lowHalf, offset),
                             _mm256_permutevar8x32_epi32(highHalf, offset),
                             _mm256_cmpgt_epi32(offset, _mm256_set1_epi32(7)));
    } else {
      t = fetch8(line, index);
    }
    return tint(t);
  }
};

// Texels along a slanted line through the source.
template <class Tint>
struct TurnedTexels {
  const uint32_t* src;
  LaneCoordinate u, v;
  __m256i ulo, uhi, vlo, vhi, stride;
  Tint tint;
  VT_AVX2 __m256i at(int p) const {
    __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(texelIndex(v.at(p), vlo, vhi), stride),
                                     texelIndex(u.at(p), ulo, uhi));
    return tint(loadEach8(src, index));
  }
};

// Blends a span eight pixels at a time. Its last step ends at the span's end and overlaps the
// one before; both are read before either is written, so no load waits on a store. A span
// shorter than eight reaches back before dst within the row, keeping those pixels. False,
// drawing nothing, when the row holds too few pixels for that.
template <class Texels>
VT_AVX2 inline bool blendSpan(uint32_t* dst, int count, int before, const Texels& texels) {
  if (count >= 8) {
    int x = 0;
    for (; x + 16 <= count; x += 8) store8(dst + x, texels.at(x));
    int w = count - 8;
    __m256i* p1 = reinterpret_cast<__m256i*>(dst + x);
    __m256i* p2 = reinterpret_cast<__m256i*>(dst + w);
    __m256i t1 = texels.at(x), t2 = texels.at(w);
    __m256i a1 = _mm256_srli_epi32(t1, 24), a2 = _mm256_srli_epi32(t2, 24);
    __m256i any = _mm256_or_si256(a1, a2), both = _mm256_and_si256(a1, a2);
    if (_mm256_testz_si256(any, any)) return true;  // all clear
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(both, _mm256_set1_epi32(255))) == -1) {
      _mm256_storeu_si256(p1, t1);  // all opaque: the frame need not be read
      _mm256_storeu_si256(p2, t2);
      return true;
    }
    // Both are read before either is written, so the pixels they share come out the same.
    __m256i o1 = blend8(_mm256_loadu_si256(p1), t1);
    __m256i o2 = blend8(_mm256_loadu_si256(p2), t2);
    _mm256_storeu_si256(p1, o1);
    _mm256_storeu_si256(p2, o2);
    return true;
  }
  if (count <= 0) return true;
  int w = count - 8;
  if (before < -w) return false;
  __m256i* p = reinterpret_cast<__m256i*>(dst + w);
  __m256i d = _mm256_loadu_si256(p);
  __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(-w), iota8());
  _mm256_storeu_si256(p, _mm256_blendv_epi8(blend8(d, texels.at(w)), d, keep));
  return true;
}

template <class Tint>
VT_AVX2 void straightWith(const StraightSpan& s, const TintFactors* tint) {
  const int64_t u0 = scalar(s.u), step = scalar(s.stepU);
  const int64_t umin = scalar(s.umin), umax = scalar(s.umax);
  const uint32_t* line = scalar(s.line);
  const int count = scalar(s.count), before = scalar(s.before);
  uint32_t* dst = scalar(s.dst);
  const __m256i lo = _mm256_set1_epi32(int(umin)), hi = _mm256_set1_epi32(int(umax));
  const LaneCoordinate u(u0, step);
  bool done;
  if (step == 65536 && (u0 >> 16) >= umin && (u0 >> 16) + (count - 1) <= umax)
    done =
        blendSpan(dst, count, before, RowTexels<Tint>{line, int(u0 >> 16), u, lo, hi, Tint(tint)});
  else
    done = blendSpan(dst, count, before,
                     SteppedTexels<Tint>{line, scalar(s.limit), u, umin, umax, lo, hi,
                                         std::abs(step) <= 2 * 65536, Tint(tint)});
  if (!done) straightScalar(s, tint);
}

VT_AVX2 void straightAvx2(const StraightSpan& s, const TintFactors* tint) {
  if (tint)
    straightWith<Tint8<true>>(s, tint);
  else
    straightWith<Tint8<false>>(s, tint);
}

template <class Tint>
VT_AVX2 void unitWith(const UnitSpan* spans, int n, const TintFactors* tint) {
  const Tint tinted(tint);
  for (const UnitSpan* s = spans; s != spans + n; ++s) {
    const int count = s->count;
    // A span under eight pixels reads texels before its first, which must lie in the bitmap.
    if ((count < 8 && s->readable < 8 - count) ||
        !blendSpan(s->dst, count, s->before, UnitTexels<Tint>{s->src, tinted}))
      unitScalar(*s, tint);
  }
}

VT_AVX2 void unitAvx2(const UnitSpan* spans, int n, const TintFactors* tint) {
  if (tint)
    unitWith<Tint8<true>>(spans, n, tint);
  else
    unitWith<Tint8<false>>(spans, n, tint);
}

template <class Tint>
VT_AVX2 void turnedWith(const TurnedRuns& s, const TintFactors* tint) {
  TurnedTexels<Tint> texels{s.src,
                            LaneCoordinate(0, s.stepU),
                            LaneCoordinate(0, s.stepV),
                            _mm256_set1_epi32(int(s.umin)),
                            _mm256_set1_epi32(int(s.umax)),
                            _mm256_set1_epi32(int(s.vmin)),
                            _mm256_set1_epi32(int(s.vmax)),
                            _mm256_set1_epi32(s.stride),
                            Tint(tint)};
  const TurnedRun* const end = s.runs + s.count;
  for (const TurnedRun* r = s.runs; r != end; ++r) {
    texels.u.start = scalar(r->u);
    texels.v.start = scalar(r->v);
    if (!blendSpan(scalar(r->dst), scalar(r->count), scalar(r->before), texels))
      turnedRunScalar(s, *r, tint);
  }
}

VT_AVX2 void turnedAvx2(const TurnedRuns& s, const TintFactors* tint) {
  if (tint)
    turnedWith<Tint8<true>>(s, tint);
  else
    turnedWith<Tint8<false>>(s, tint);
}

VT_AVX2 void fillAvx2(uint32_t* dst, int count, uint32_t color) {
  if ((color >> 24) == 0) return;
  const __m256i c = _mm256_set1_epi32(int(color));
  int x = 0;
  if ((color >> 24) == 255) {  // stores only (the compiler leaves the plain loop scalar)
    for (; x + 8 <= count; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), c);
    if (x < count && count >= 8)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + count - 8), c);
    else
      fillScalar(dst + x, count - x, color);
    return;
  }
  for (; x + 8 <= count; x += 8) {
    __m256i* p = reinterpret_cast<__m256i*>(dst + x);
    _mm256_storeu_si256(p, blend8(_mm256_loadu_si256(p), c));
  }
  fillScalar(dst + x, count - x, color);
}

constexpr SpanKernels kAvx2{SimdLevel::Avx2, straightAvx2, unitAvx2, turnedAvx2, fillAvx2};

#endif  // VT_X86_KERNELS

const SpanKernels* kernelsFor(SimdLevel level) {
  switch (level) {
    case SimdLevel::Scalar:
      return &kScalar;
#ifdef VT_X86_KERNELS
    case SimdLevel::Sse2:
      return &kSse2;
    case SimdLevel::Avx2:
      return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
#else
    default:
      return nullptr;
#endif
  }
  return nullptr;
}

std::atomic<const SpanKernels*>& current() {
  static std::atomic<const SpanKernels*> kernels{kernelsFor(bestSimdLevel())};
  return kernels;
}

}  // namespace

SimdLevel bestSimdLevel() {
#ifdef VT_X86_KERNELS
  return __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
#else
  return SimdLevel::Scalar;
#endif
}

const SpanKernels& spanKernels() {
  return *current().load(std::memory_order_relaxed);
}

const SpanKernels& plainSpanKernels() {
  return kScalar;
}

bool setSimdLevel(SimdLevel level) {
  const SpanKernels* k = kernelsFor(level);
  if (!k) return false;
  current().store(k, std::memory_order_relaxed);
  return true;
}

std::string_view simdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::Scalar:
      return "scalar";
    case SimdLevel::Sse2:
      return "sse2";
    case SimdLevel::Avx2:
      return "avx2";
  }
  return "?";
}

}  // namespace vt
