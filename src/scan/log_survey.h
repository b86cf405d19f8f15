// What the check tells of an activity log: read once with the run's own reader and scan, with
// the raw bytes counted as the reader takes them in, and the date of every call header.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "io/byte_stream.h"
#include "io/instruction_set.h"
#include "io/text_reader.h"
#include "scan/call_filter.h"
#include "scan/call_observer.h"
#include "scan/call_record.h"
#include "scan/hidden_names.h"
#include "scan/scan_room.h"
#include "scan/today_date.h"

namespace kestrum {

// A source that counts what passes through it: line ends, NULs, the first Ctrl-Z, and for
// any place in the block just read, the physical line it lies on; counted with the fast
// routines of one instruction set.
class SurveyedSource : public ByteSource {
 public:
  SurveyedSource(ByteSource& inner, InstructionSet set) : inner_(inner), room_(room_of(set)) {}
  std::size_t read_bytes(char* buffer, std::size_t size) override;
  bool failed() const override { return inner_.failed(); }

  // The line (from 1) of the text at `at`: in the block last read, or, for text copied out of
  // it, the line that runs on into it.
  std::uint64_t line_of(const char* at);
  // Reads the rest of the source, counting its bytes only, once the reader is done.
  void drain();
  InstructionSet set() const { return room_.set; }

  std::uint64_t bytes = 0;
  std::uint64_t line_feeds = 0;
  std::uint64_t carriage_returns = 0;
  std::uint64_t cr_lf_pairs = 0;
  std::uint64_t nuls = 0;
  std::uint64_t first_nul_line = 0;
  bool ctrl_z = false;
  std::uint64_t ctrl_z_offset = 0;
  std::uint64_t ctrl_z_line = 0;
  bool ends_in_line_end = false;

 private:
  ByteSource& inner_;
  const ScanRoom& room_;
  // The reader's block, last read; the reader turns a CR LF it hands out into LF CR, which
  // leaves the line ends before any line's start where they were.
  const char* block_ = nullptr;
  std::size_t block_size_ = 0;
  std::uint64_t lines_before_block_ = 0;
  BlockCensus census_;
  bool last_was_cr_ = false;
};

// A date as the log writes it: two digits each of month, day and year.
struct LogDate {
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t year = 0;  // the last two digits: 80 to 99 are 1980 on, 00 to 79 2000 on
};

// The date forms of header lines that look like calls but are not read as dated by a run.
enum class OtherDateForm : std::uint8_t { kFourDigitYear, kDayFirst, kOtherSeparator };
inline constexpr std::size_t kOtherDateForms = 3;

// A few lines of one finding: the line number and the text found there.
struct LineExample {
  std::uint64_t line = 0;
  std::array<char, 16> text = {};
  std::uint8_t size = 0;
  OtherDateForm form = OtherDateForm::kFourDigitYear;
  std::string_view found() const { return std::string_view(text.data(), size); }
};
inline constexpr std::size_t kExamplesAtMost = 3;

struct LineExamples {
  std::uint64_t count = 0;
  std::array<LineExample, kExamplesAtMost> first = {};
  std::size_t shown() const {
    return count < kExamplesAtMost ? static_cast<std::size_t>(count) : kExamplesAtMost;
  }
};

// The last date of the log's usual shape in a header line, with no digit right before or
// after it.
bool find_log_date(std::string_view header, LogDate& date);
// The same, giving where the date starts; the header's size when it holds none.
std::size_t find_log_date_at(std::string_view header, LogDate& date);

// Where a header holds a date in a form a run does not read: the form and the text of it.
bool find_other_date_form(std::string_view header, OtherDateForm& form, std::string_view& text);

// The call tags of some calls, each once with how many calls carry it: the first kTagsAtMost
// tags found, each cut at kTagBytes.
struct TagCounts {
  static constexpr std::size_t kTagsAtMost = 16;
  static constexpr std::size_t kTagBytes = 80;
  struct Tag {
    std::array<char, kTagBytes> text = {};
    std::uint8_t size = 0;
    bool cut = false;  // longer than kTagBytes: only its start is kept
    std::uint64_t calls = 0;
    std::string_view found() const { return std::string_view(text.data(), size); }
  };
  std::array<Tag, kTagsAtMost> tags = {};
  std::size_t count = 0;
  std::uint64_t others = 0;  // calls whose tag found no room

  void add(std::string_view tag);
};

// The run's observer of the calls, and their survey.
class LogSurvey : public CallObserver, public CallSurvey {
 public:
  static constexpr std::size_t kNewestDates = 7;

  explicit LogSurvey(SurveyedSource& bytes);

  void progress_dot() override {}
  void progress_dots(std::size_t) override {}
  void call_complete(const CallRecord& call) override;
  void call_header(std::string_view header, HeaderVerdict verdict) override;
  void call_left_out(LeftOut reason) override;
  void call_line(std::string_view line) override;

  // The dates with calls, newest first, at most kNewestDates; gives how many.
  std::size_t newest_dates(std::array<LogDate, kNewestDates>& dates,
                           std::array<std::uint64_t, kNewestDates>& counts) const;

  std::uint64_t calls = 0;             // header lines that a run gives a dot
  std::uint64_t listed_day_calls = 0;  // of them, the calls of the listed day
  std::uint64_t listed = 0;
  std::array<std::uint64_t, kLeftOutReasons> left_out = {};
  LineExamples without_sign_off;  // calls that take in the next call; their header lines
  LineExamples other_date_forms;
  // The tags of the listed day's calls that the tag filter leaves out, and of those listed.
  TagCounts tags_left_out;
  TagCounts tags_listed;
  // The names to hide that the name of some call, of any day, is; set before the scan.
  const HiddenNames* hidden_names = nullptr;
  std::array<bool, HiddenNames::kCapacity> hidden_name_found = {};

 private:
  static constexpr std::size_t kDateSlots = std::size_t{100} * 12 * 31;
  static std::size_t slot(const LogDate& date);
  static void add_call_on(std::uint32_t& count) { count = count == UINT32_MAX ? count : count + 1; }
  // Counts the header's call on the date of the header before when it ends with that date.
  bool same_date_as_last(std::string_view header);
  // Whether some name to hide is the name of no call so far: once every one has been found, no
  // call can tell more.
  bool hidden_names_left() const {
    return hidden_names != nullptr && hidden_names_found_ < hidden_names->size();
  }
  // The rest of what a call header tells, out of the way of the usual header.
  [[gnu::noinline]] void survey_call_header(std::string_view header, HeaderVerdict verdict);
  void count_date(std::string_view header, HeaderVerdict verdict);
  void look_for_hidden_name(std::string_view header);
  void start_listed_day_call(std::string_view header);

  SurveyedSource& bytes_;
  std::unique_ptr<std::array<std::uint32_t, kDateSlots>> per_date_;
  // The digits of the last date that ended its header, as the eight bytes are loaded, and the
  // slot of that date; kDateSlots before any.
  static constexpr std::uint64_t kDateDigits = [] {
    constexpr unsigned char kDigitBytes[8] = {0xff, 0xff, 0, 0xff, 0xff, 0, 0xff, 0xff};
    return std::bit_cast<std::uint64_t>(kDigitBytes);
  }();
  std::uint64_t last_date_digits_ = 0;
  std::size_t last_date_slot_ = kDateSlots;
  std::uint64_t call_line_ = 0;  // the header line of the kept call being read
  bool call_took_in_next_ = false;
  // The tag of the listed day's call being read, copied: its header is gone by its end.
  std::array<char, TagCounts::kTagBytes + 1> call_tag_ = {};
  std::size_t call_tag_size_ = 0;
  // Where each call's name is taken as a run takes it, to be compared with the names to hide.
  std::unique_ptr<CallRecord> name_;
  std::size_t hidden_names_found_ = 0;
};

// A log surveyed: its bytes and its calls.
struct SurveyedLog {
  SurveyedLog(ByteSource& source, InstructionSet set) : bytes(source, set), calls(bytes) {}
  SurveyedSource bytes;
  LogSurvey calls;
};

// Surveys the whole log: the run's scan of it for `today` with `filter` and the fast scan of
// the log's set, then the rest of the source after a Ctrl-Z counted.
void survey_log(SurveyedLog& log, const TodayDate& today, const CallFilter& filter);

}  // namespace kestrum
