// The AVX2 set: 32 bytes at a time, and 64 in two looks. Included by the per-set files only,
// after scan/fast_scan_base.h and inside a target region with AVX2.
#pragma once

#include <immintrin.h>

#include "scan/fast_scan_base.h"
#include "scan/sets/sse2.h"

namespace kestrum {
namespace {

struct Avx2 {
  static constexpr InstructionSet kSet = InstructionSet::kAvx2;
  using Below = Sse2;
  static constexpr std::size_t kWidth = 32;

  static __m256i load(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static std::uint32_t mask(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
  }

  static std::uint64_t marks(const char* p, char c) {
    return mask(_mm256_cmpeq_epi8(load(p), _mm256_set1_epi8(c)));
  }

  static std::uint64_t pair_marks(const char* p, char a, char b) {
    return mask(pair(load(p), load(p + 1), a, b));
  }

  static std::uint64_t either_pair_marks(const char* p, char a, char b, char c, char d) {
    const __m256i first = load(p);
    const __m256i second = load(p + 1);
    return mask(_mm256_or_si256(pair(first, second, a, b), pair(first, second, c, d)));
  }

  static std::uint64_t key_marks(const char* p, const HeaderKeys& keys) {
    auto key = [](const HeaderKeys::Repeated& bytes) {
      return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
    };
    auto is = [&key](__m256i bytes, const HeaderKeys::Repeated& k) {
      return _mm256_cmpeq_epi8(bytes, key(k));
    };
    const __m256i first = load(p);
    const __m256i rare =
        _mm256_and_si256(is(_mm256_and_si256(first, key(keys.rare_mask)), keys.rare_first),
                         is(load(p + 1), keys.rare_second));
    const __m256i date =
        _mm256_and_si256(_mm256_and_si256(is(first, keys.date[0]), is(load(p + 2), keys.date[1])),
                         is(load(p + 3), keys.date[2]));
    return mask(_mm256_or_si256(rare, date));
  }

  // With up to eight anchor bytes, two nibble look-ups classify every byte at once.
  static std::uint64_t anchor_marks(const char* p, const PhraseSet::Anchors& anchors) {
    const __m256i chunk = load(p);
    if (anchors.count <= PhraseSet::kNibbleKeys) {
      using Bytes = const __m128i*;
      const __m256i low_table = _mm256_broadcastsi128_si256(
          _mm_load_si128(reinterpret_cast<Bytes>(anchors.nibble_low.data())));
      const __m256i high_table = _mm256_broadcastsi128_si256(
          _mm_load_si128(reinterpret_cast<Bytes>(anchors.nibble_high.data())));
      const __m256i nibble = _mm256_set1_epi8(0x0f);
      const __m256i low = _mm256_shuffle_epi8(low_table, _mm256_and_si256(chunk, nibble));
      const __m256i high =
          _mm256_shuffle_epi8(high_table, _mm256_and_si256(_mm256_srli_epi16(chunk, 4), nibble));
      const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256());
      return ~mask(none);
    }
    __m256i hits = _mm256_setzero_si256();
    for (std::size_t k = 0; k < anchors.count; ++k) {
      hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(anchors.keys[k][0])));
    }
    return mask(hits);
  }

  static std::uint64_t marks_64(const char* p, char c) {
    const __m256i key = _mm256_set1_epi8(c);
    return std::uint64_t{mask(_mm256_cmpeq_epi8(load(p), key))} |
           std::uint64_t{mask(_mm256_cmpeq_epi8(load(p + 32), key))} << 32;
  }

  // 32 to 128 bytes (a separator line at most) in 32-byte words, the last 32 ending with them
  // and overlapping the ones before; fewer the SSE2 way.
  static bool same_bytes(const char* a, const char* b, std::size_t size) {
    if (size < 32 || size > 128) return Sse2::same_bytes(a, b, size);
    auto differ_at = [a, b](std::size_t at) {
      return _mm256_xor_si256(load(a + at), load(b + at));
    };
    __m256i differ = _mm256_or_si256(differ_at(0), differ_at(size - 32));
    if (size > 64) {
      differ = _mm256_or_si256(differ, _mm256_or_si256(differ_at(32), differ_at(size - 64)));
    }
    return _mm256_testz_si256(differ, differ) != 0;
  }

  // The LFs and NULs of 64 bytes: a byte is one of them when the byte of a look-up table at
  // its low four bits is itself (a byte with its top bit set looks up 0).
  static std::uint64_t line_end_marks_64(const char* p) {
    const __m256i table =
        _mm256_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, -1, -1, -1, -1, 0, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, '\n', -1, -1, -1, -1, -1);
    auto ends = [&table](__m256i bytes) {
      return mask(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes));
    };
    return std::uint64_t{ends(load(p))} | std::uint64_t{ends(load(p + 32))} << 32;
  }

  // Byte-sized sums in 32 lanes a class: a compare gives -1 where a byte is of it, which is
  // taken off the lanes. A look adds at most 2 a lane.
  struct Tally {
    __m256i line_feeds, carriage_returns, cr_lf_pairs, nuls, ctrl_zs;
  };
  static constexpr std::size_t kTallyLooks = 127;

  static void tally_64(const char* p, Tally& lanes) {
    for (std::size_t at = 0; at < 64; at += 32) {
      const __m256i bytes = load(p + at);
      const __m256i cr = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'));
      const __m256i lf_next = _mm256_cmpeq_epi8(load(p + at + 1), _mm256_set1_epi8('\n'));
      lanes.line_feeds = _mm256_sub_epi8(lanes.line_feeds, lf_next);
      lanes.carriage_returns = _mm256_sub_epi8(lanes.carriage_returns, cr);
      lanes.cr_lf_pairs = _mm256_sub_epi8(lanes.cr_lf_pairs, _mm256_and_si256(cr, lf_next));
      lanes.nuls = _mm256_sub_epi8(lanes.nuls, _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()));
      lanes.ctrl_zs =
          _mm256_sub_epi8(lanes.ctrl_zs, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(kCtrlZ)));
    }
  }

  static void add_tally(const Tally& lanes, ByteTally& tally) {
    tally.line_feeds += sum(lanes.line_feeds);
    tally.carriage_returns += sum(lanes.carriage_returns);
    tally.cr_lf_pairs += sum(lanes.cr_lf_pairs);
    tally.nuls += sum(lanes.nuls);
    tally.ctrl_zs += sum(lanes.ctrl_zs);
  }

  static std::uint32_t clean_name_16(const char* from, char* to) {
    return Sse2::clean_name_16(from, to);
  }

 private:
  // The 32 byte lanes added up.
  static std::uint64_t sum(__m256i lanes) {
    const __m256i quarters = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(quarters), _mm256_extracti128_si256(quarters, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
  }

  static __m256i pair(__m256i first, __m256i second, char a, char b) {
    return _mm256_and_si256(_mm256_cmpeq_epi8(first, _mm256_set1_epi8(a)),
                            _mm256_cmpeq_epi8(second, _mm256_set1_epi8(b)));
  }
};

}  // namespace
}  // namespace kestrum
