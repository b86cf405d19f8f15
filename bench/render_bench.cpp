// Caller rows into both bulletins: the general row against the row the program writes, which
// is the prebuilt one for this call.
#include <benchmark/benchmark.h>

#include <cstring>

#include "io/text_writer.h"
#include "render/caller_row.h"

namespace {

// Stores nothing: only the formatting is measured.
class NullSink : public kestrum::ByteSink {
 public:
  bool write_bytes(const char*, std::size_t) override { return true; }
  bool close() override { return true; }
};

// One call whose fields agree with each other: 9:05 to 9:42 is the 37 minutes online.
kestrum::CallRecord sample_call() {
  kestrum::CallRecord call;
  call.logon_hour = 9;
  call.logon_minute = 5;
  call.logoff_hour = 9;
  call.logoff_minute = 42;
  // The 21 bytes are the name padded with blanks to 20 characters, plus the literal's closing NUL.
  std::memcpy(call.caller_name, "JANE DOE            ", 21);
  call.minutes_online = 37;
  call.messages = 2;
  call.uploads = 1;
  call.downloads = 12;
  call.bulletins = 4;
  call.newsletter = 1;
  call.mail_status = kestrum::kMailDownloaded;
  call.new_user = 1;
  call.paged_sysop = 1;
  return call;
}

// kGeneral is settled at compile time, so the timed loop holds one row function and no test for
// which to call.
template <bool kGeneral>
void BM_CallerRow(benchmark::State& state) {
  NullSink text_sink;
  NullSink ansi_sink;
  kestrum::TextWriter text(text_sink);
  kestrum::TextWriter ansi(ansi_sink);
  kestrum::BulletinPair bulletins{text, ansi};
  kestrum::CallRecord call = sample_call();
  for (auto _ : state) {
    // The count moves on before each row, so no two rows in succession are the same. It wraps from
    // 99 to 0 and so never takes more than two digits.
    call.downloads = static_cast<std::int16_t>((call.downloads + 1) % 100);
    if constexpr (kGeneral) {
      kestrum::write_general_caller_row(bulletins, call, kestrum::kDefaultOperatorName);
    } else {
      kestrum::write_caller_row(bulletins, call, kestrum::kDefaultOperatorName);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CallerRow<true>)->Name("BM_CallerRow/general");
BENCHMARK(BM_CallerRow<false>)->Name("BM_CallerRow/prebuilt");

}  // namespace
