// Helpers shared by the scan tests: readable views of the records, a recording observer and
// a whole scan of a log held in memory.
#pragma once

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "io/text_reader.h"
#include "run/parameter_file.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/log_lines.h"
#include "scan/scan_room.h"
#include "scan/today_date.h"
#include "support/instruction_sets.h"
#include "support/memory_file.h"
#include "support/plain_scan.h"

namespace kestrum::testing {

inline void append_field(std::string& out, const char* name, int value) {
  if (value == 0) return;
  if (!out.empty()) out += ' ';
  out += name;
  out += '=';
  out += std::to_string(value);
}

inline std::string hh_mm(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

// What accumulation gives a call: "off HH:MM" and then every figure that is not 0, in the
// order of the record.
inline std::string figures(const CallRecord& call) {
  std::string out;
  append_field(out, "new_user", call.new_user);
  append_field(out, "bulletins", call.bulletins);
  append_field(out, "questionnaires", call.questionnaires);
  append_field(out, "newsletter", call.newsletter);
  append_field(out, "uploads", call.uploads);
  append_field(out, "downloads", call.downloads);
  append_field(out, "mail_status", call.mail_status);
  append_field(out, "msg_line_seen", call.msg_line_seen);
  append_field(out, "packet_line_seen", call.packet_line_seen);
  append_field(out, "messages", call.messages);
  append_field(out, "dropped_carrier", call.dropped_carrier);
  append_field(out, "minutes_online", call.minutes_online);
  append_field(out, "fast_login", call.fast_login);
  append_field(out, "paged_sysop", call.paged_sysop);
  std::string off = "off " + hh_mm(call.logoff_hour, call.logoff_minute);
  return out.empty() ? off : off + ' ' + out;
}

// A whole row: "on HH:MM 'name' " and the figures.
inline std::string describe(const CallRecord& call) {
  return "on " + hh_mm(call.logon_hour, call.logon_minute) + " '" +
         std::string(call.caller_name,
                     std::find(std::begin(call.caller_name), std::end(call.caller_name), '\0')) +
         "' " + figures(call);
}

// Every total that is not 0, in the order of the record; empty when nothing was counted.
inline std::string describe(const DayTotals& totals) {
  std::string out;
  append_field(out, "calls", totals.calls);
  append_field(out, "minutes", totals.minutes);
  append_field(out, "new_users", totals.new_users);
  append_field(out, "bulletins", totals.bulletins);
  append_field(out, "questionnaires", totals.questionnaires);
  append_field(out, "newsletters", totals.newsletters);
  append_field(out, "uploads", totals.uploads);
  append_field(out, "downloads", totals.downloads);
  append_field(out, "mail_calls", totals.mail_calls);
  append_field(out, "messages", totals.messages);
  append_field(out, "carrier_drops", totals.carrier_drops);
  return out;
}

// Records what the scan reports, and the totals as they stood when each row went out.
class RecordingObserver : public CallObserver {
 public:
  explicit RecordingObserver(const DayTotals& totals) : totals_(totals) {}

  void progress_dot() override { ++dots; }
  void call_complete(const CallRecord& call) override {
    rows.push_back(describe(call));
    totals_at_row.push_back(describe(totals_));
  }

  int dots = 0;
  std::vector<std::string> rows;
  std::vector<std::string> totals_at_row;

 private:
  const DayTotals& totals_;
};

inline std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// An expected row, in the form describe() gives.
inline std::string row(std::string_view logon, std::string_view name, std::string_view rest) {
  return "on " + std::string(logon) + " '" + std::string(name) + "' " + std::string(rest);
}

// The same log with every line end written as CR LF.
inline std::string with_crlf(std::string_view log) {
  std::string out;
  for (char c : log) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Scans are run on 21 December 1994.
inline TodayDate scan_day() {
  return compute_today({1994, 12, 21, 3});
}

inline ParameterSet settings_with(const char* tag_filter, const char* local_logons) {
  ParameterSet settings;
  std::snprintf(settings.tag_filter, sizeof settings.tag_filter, "%s", tag_filter);
  std::snprintf(settings.local_logons, sizeof settings.local_logons, "%s", local_logons);
  return settings;
}

struct ScanResult {
  int dots = 0;
  std::vector<std::string> rows;
  std::string totals;
  friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

// The plain scan of `log`, checked to be what the fast scan of every instruction set that runs
// here gives too.
inline ScanResult run_scan(std::string_view log, const char* tag_filter = "E[Line 9]\n",
                           const char* local_logons = "Y\n") {
  const ParameterSet settings = settings_with(tag_filter, local_logons);
  auto run = [&](const ScanRoom* room) {
    MemorySource source(log);
    TextReader reader(source);
    CallRecord call;
    DayTotals totals;
    RecordingObserver observer(totals);
    if (room == nullptr) {
      scan_plain(reader, scan_day(), call_filter(settings), call, totals, observer);
    } else {
      room->scan(reader, scan_day(), call_filter(settings), call, totals, observer, nullptr);
    }
    return ScanResult{observer.dots, observer.rows, describe(totals)};
  };
  const ScanResult plain = run(nullptr);
  for (const ScanRoom* room : testing::runnable_rooms()) {
    EXPECT_EQ(run(room), plain) << instruction_set_name(room->set);
  }
  return plain;
}

}  // namespace kestrum::testing
