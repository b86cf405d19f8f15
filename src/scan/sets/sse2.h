// The SSE2 set: sixteen bytes at a time, part of every x86-64 processor. Included by the
// per-set files only, after scan/fast_scan_base.h and inside an x86-64 target region.
#pragma once

#include <emmintrin.h>

#include "scan/fast_scan_base.h"
#include "scan/sets/portable.h"

namespace kestrum {
namespace {

struct Sse2 {
  static constexpr InstructionSet kSet = InstructionSet::kSse2;
  using Below = Portable;
  static constexpr std::size_t kWidth = 16;

  static __m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static std::uint32_t mask(__m128i bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
  }

  static std::uint64_t marks(const char* p, char c) {
    return mask(_mm_cmpeq_epi8(load(p), _mm_set1_epi8(c)));
  }

  static std::uint64_t pair_marks(const char* p, char a, char b) {
    return mask(pair(load(p), load(p + 1), a, b));
  }

  static std::uint64_t either_pair_marks(const char* p, char a, char b, char c, char d) {
    const __m128i first = load(p);
    const __m128i second = load(p + 1);
    return mask(_mm_or_si128(pair(first, second, a, b), pair(first, second, c, d)));
  }

  static std::uint64_t key_marks(const char* p, const HeaderKeys& keys) {
    auto key = [](const HeaderKeys::Repeated& bytes) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
    };
    auto is = [&key](__m128i bytes, const HeaderKeys::Repeated& k) {
      return _mm_cmpeq_epi8(bytes, key(k));
    };
    const __m128i first = load(p);
    const __m128i rare =
        _mm_and_si128(is(_mm_and_si128(first, key(keys.rare_mask)), keys.rare_first),
                      is(load(p + 1), keys.rare_second));
    const __m128i date =
        _mm_and_si128(_mm_and_si128(is(first, keys.date[0]), is(load(p + 2), keys.date[1])),
                      is(load(p + 3), keys.date[2]));
    return mask(_mm_or_si128(rare, date));
  }

  static std::uint64_t anchor_marks(const char* p, const PhraseSet::Anchors& anchors) {
    const __m128i chunk = load(p);
    __m128i hits = _mm_setzero_si128();
    for (std::size_t k = 0; k < anchors.count; ++k) {
      const __m128i key = _mm_load_si128(reinterpret_cast<const __m128i*>(anchors.keys[k].data()));
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, key));
    }
    return mask(hits);
  }

  // Most of a log holds no separator byte, and four sixteen-byte compares pass 64 bytes of it.
  static std::uint64_t marks_64(const char* p, char c) {
    const __m128i key = _mm_set1_epi8(c);
    std::uint64_t marks = 0;
    for (std::size_t k = 0; k < 64; k += 16) {
      marks |= std::uint64_t{mask(_mm_cmpeq_epi8(load(p + k), key))} << k;
    }
    return marks;
  }

  // The LFs and NULs of 64 bytes, sixteen at a time.
  static std::uint64_t line_end_marks_64(const char* p) {
    std::uint64_t marks = 0;
    for (std::size_t k = 0; k < 64; k += 16) {
      const __m128i bytes = load(p + k);
      const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                        _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
      marks |= std::uint64_t{mask(ends)} << k;
    }
    return marks;
  }

  // Sixteen at a time; the last sixteen end with the bytes.
  static bool same_bytes(const char* a, const char* b, std::size_t size) {
    if (size < 16) return std::memcmp(a, b, size) == 0;
    __m128i differ = _mm_setzero_si128();
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      differ = _mm_or_si128(differ, _mm_xor_si128(load(a + at), load(b + at)));
    }
    differ = _mm_or_si128(differ, _mm_xor_si128(load(a + size - 16), load(b + size - 16)));
    return mask(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xffff;
  }

  // The portable set's sums, which the compiler makes SSE2 code of: faster here than the
  // same compares written out, which ran short of SSE2's sixteen registers.
  using Tally = Portable::Tally;
  static constexpr std::size_t kTallyLooks = Portable::kTallyLooks;
  static void tally_64(const char* p, Tally& lanes) { Portable::tally_64(p, lanes); }
  static void add_tally(const Tally& lanes, ByteTally& tally) { Portable::add_tally(lanes, tally); }

  // Bytes 0 to 31 are those that an unsigned minimum with 31 leaves as they are.
  static std::uint32_t clean_name_16(const char* from, char* to) {
    const __m128i bytes = load(from);
    const __m128i controls =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1f)), bytes),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(call_header::kDelete)));
    const __m128i cleaned = _mm_or_si128(_mm_andnot_si128(controls, bytes),
                                         _mm_and_si128(controls, _mm_set1_epi8(' ')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), cleaned);
    return mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('[')));
  }

 private:
  static __m128i pair(__m128i first, __m128i second, char a, char b) {
    return _mm_and_si128(_mm_cmpeq_epi8(first, _mm_set1_epi8(a)),
                         _mm_cmpeq_epi8(second, _mm_set1_epi8(b)));
  }
};

}  // namespace
}  // namespace kestrum
