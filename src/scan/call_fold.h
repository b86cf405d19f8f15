// Repeat calls folded: one caller's calls that begin within a few minutes of that caller's
// previous sign-off make one row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/hidden_names.h"

namespace kestrum {

// The longest gap --fold takes, in minutes.
inline constexpr int kMostFoldMinutes = 60;

// Rows are held until no later call can join them: a call that begins more than `minutes`
// after a held row's sign-off closes it, and so does the next call of its caller that does not
// join it. Rows go to `rows` in the order of their first logon, so a row waits for the rows
// begun before it; at most kHeld are held, and when all are, the oldest goes out as it is.
// Calls of one caller are one name, as --hide matches names.
class FoldedCalls : public CallObserver {
 public:
  static constexpr std::size_t kHeld = 64;

  FoldedCalls(int minutes, CallObserver& rows) : minutes_(minutes), rows_(rows) {}

  // Calls of different groups (the days of a period) never join: the group of the next call,
  // and that of the row going out while `rows` is told of it.
  std::size_t group = 0;
  std::size_t sent_group = 0;

  void progress_dot() override { rows_.progress_dot(); }
  void progress_dots(std::size_t count) override { rows_.progress_dots(count); }
  // A call is complete: it joins its caller's row, or begins a row of its own.
  void call_complete(const CallRecord& call) override;
  // The end of the log: every held row goes out.
  void finish();

  // The rows that went out, and those of them with mail: the totals' calls and mail calls.
  std::int16_t rows() const { return rows_out_; }
  std::int16_t mail_rows() const { return mail_rows_out_; }

  // The row of `held` and the call after it, as one.
  static void join(CallRecord& held, const CallRecord& call);

 private:
  struct Held {
    CallRecord row;
    FoldedName name{};
    std::size_t group = 0;
    bool closed = false;
  };
  Held& at(std::size_t i) { return held_[(first_ + i) % kHeld]; }
  void send_closed_rows();
  void send_first();

  int minutes_;
  CallObserver& rows_;
  std::array<Held, kHeld> held_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::int16_t rows_out_ = 0;
  std::int16_t mail_rows_out_ = 0;
};

}  // namespace kestrum
