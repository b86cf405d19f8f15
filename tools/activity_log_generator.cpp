#include "activity_log_generator.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include "scan/event_phrases.h"

namespace kestrum::tools {
namespace {

// splitmix64: tiny, fast and fully specified, so a seed means the same log everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }
  template <typename T, std::size_t kSize>
  const T& pick(const std::array<T, kSize>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(kSize)))];
  }

 private:
  std::uint64_t state_;
};

// The line of each row of the scan's table, found by the row's phrase while compiling.
consteval std::array<std::size_t, kEventPhrases.size()> line_of_each_row() {
  std::array<std::size_t, kEventPhrases.size()> lines{};
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    std::size_t found = std::size(kPhraseLines);
    for (std::size_t i = 0; i < std::size(kPhraseLines); ++i) {
      if (kPhraseLines[i].phrase != kEventPhrases[row].text) continue;
      // Two lines for one phrase, or a line without its phrase: a compile-time error.
      if (found != std::size(kPhraseLines)) throw "two lines for one phrase";
      if (kPhraseLines[i].form.find(kPhraseLines[i].phrase) == std::string_view::npos) {
        throw "a phrase's line does not hold the phrase";
      }
      found = i;
    }
    if (found == std::size(kPhraseLines)) throw "a phrase of the scan's table has no line";
    lines[row] = found;
  }
  return lines;
}
constexpr std::array<std::size_t, kEventPhrases.size()> kLineOfRow = line_of_each_row();
// Every line is some phrase's: none is left for a phrase the table no longer has.
static_assert(std::size(kPhraseLines) == kEventPhrases.size());

// The weights of the event lines leave room for lines with no phrase; the sign-offs' fill
// the calls' ends.
consteval bool weights_fit() {
  int events = 0;
  int sign_offs = 0;
  for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
    (kEventPhrases[row].signs_off ? sign_offs : events) += kPhraseLines[kLineOfRow[row]].weight;
  }
  return events <= 100 && sign_offs == 100;
}
static_assert(weights_fit());

struct Day {
  int month = 1;
  int day = 1;
  int year = 0;  // two digits
  friend bool operator==(const Day&, const Day&) = default;
};

// Expects a month of 1 to 12. The plain rule of four is enough for two-digit years if 00 is read
// as 2000, which was a leap year.
int days_in(int month, int year) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0) return 29;
  return kDays[static_cast<std::size_t>(month - 1)];
}

// Years wrap within two digits, so 12-31-99 is followed by 01-01-00.
Day following(Day d) {
  if (++d.day > days_in(d.month, d.year)) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      d.year = (d.year + 1) % 100;
    }
  }
  return d;
}

constexpr std::array<const char*, 24> kFirstNames = {
    "ROBIN",  "JANE",  "SAM",   "PAT",  "ALEX",  "CHRIS",  "DANA",  "LEE",
    "MORGAN", "TERRY", "JO",    "KIM",  "CASEY", "JESSE",  "RILEY", "QUINN",
    "AVERY",  "DREW",  "BLAIR", "SKYE", "ELLIS", "HAYDEN", "NOEL",  "REESE"};
constexpr std::array<const char*, 24> kLastNames = {
    "EXAMPLE",   "DOE",    "NIGHTOWL", "CHANNELNINE", "MODEM",    "BAUDRATE",
    "ZMODEM",    "KERMIT", "FIDONET",  "ANSI",        "SYSOP",    "UPLINK",
    "CARRIER",   "PARITY", "XMODEM",   "NODELIST",    "ECHOMAIL", "DOORWAY",
    "BITSTREAM", "HAYES",  "TERMINAL", "QWKPACKET",   "ONLINER",  "DIALTONE"};
constexpr std::array<const char*, 16> kFiles = {
    "TEST.ZIP",    "GAMES.ZIP",   "CHESS.ZIP", "PKZ204G.EXE", "NODELIST.ARC", "DOOM1.ZIP",
    "QWKMAIL.QWK", "ANSIART.LZH", "UTILS.ARJ", "VIRSCAN.ZIP", "TELIX.ZIP",    "README.TXT",
    "FRACTAL.GIF", "SOUND.VOC",   "BASIC.BAS", "MODEMS.DOC"};
constexpr std::array<const char*, 8> kNeutral = {
    "Joined conference",         "Entered door",
    "Read messages in area",     "Changed protocol to",
    "Scanned new files in area", "Viewed user list",
    "Changed password",          "Listed files in area"};
// Some tails repeat the wording of a sign-off or a bulletin line, so such words also turn up late
// in a line that already holds another event.
constexpr std::array<const char*, 6> kTails = {
    " - a very long description of the file that the uploader typed in at the prompt",
    " (resumed after an interrupted transfer at 2400 bps, retried with a smaller block size)",
    " ---------- note from the board about this area, kept on the same line as the event",
    " from the sysop's private area while the caller was still online and paging",
    " Signed off NORMALLY would be the phrase here if the line had been cut differently",
    " * Bulletin 7 read again by the same caller within the same session for the record"};

class Writer {
 public:
  // Reads the date by position, so mix.today must already have the form that valid_today()
  // accepts. Both arguments are kept by reference and must outlive the writer.
  Writer(const LogMix& mix, const std::function<void(std::string_view)>& out)
      : mix_(mix), out_(out), random_(mix.seed) {
    today_.month = (mix.today[0] - '0') * 10 + (mix.today[1] - '0');
    today_.day = (mix.today[3] - '0') * 10 + (mix.today[4] - '0');
    today_.year = (mix.today[6] - '0') * 10 + (mix.today[7] - '0');
    // The log reaches back about nine years.
    past_ = Day{1, 1, (today_.year + 91) % 100};
    // The extra room takes the line that crosses the flush mark, so the buffer need not grow for
    // it.
    buffer_.reserve(kFlushAt + 4096);
  }

  void run() {
    line("Activity log started");
    // The size counts bytes handed out plus bytes still buffered, and is tested only between
    // calls, so a call is never cut short. A size of 0 still gives the opening line.
    while (written_ + buffer_.size() < mix_.size) {
      if (random_.chance(0.08)) ready_for_calls();
      if (random_.chance(0.02)) event_block();
      call();
    }
    flush();
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;

  void flush() {
    if (buffer_.empty()) return;
    // The callback gets a view of the buffer, which is cleared right after, so it must use or copy
    // the bytes before it returns.
    out_(buffer_);
    written_ += buffer_.size();
    buffer_.clear();
  }
  void line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushAt) flush();
  }
  static void two_digits(std::string& s, int value) {
    s.push_back(static_cast<char>('0' + value / 10 % 10));
    s.push_back(static_cast<char>('0' + value % 10));
  }
  void time(std::string& s) {
    two_digits(s, hour_);
    s.push_back(':');
    two_digits(s, minute_);
  }
  // Moves the clock on a few minutes, within the day.
  void tick() {
    minute_ += random_.below(6);
    if (minute_ >= 60) {
      minute_ -= 60;
      // At hour 23 only the minutes wrap: 23:58 plus 4 gives 23:02, and the date stays as it is.
      if (hour_ < 23) ++hour_;
    }
  }
  void date(std::string& s, const Day& d) {
    static constexpr std::array<char, 3> kSeparators = {'-', '/', '.'};
    // Drawn once per date, so both separators of a date match while different dates may use
    // different ones.
    char separator = random_.pick(kSeparators);
    two_digits(s, d.month);
    s.push_back(separator);
    two_digits(s, d.day);
    s.push_back(separator);
    two_digits(s, d.year);
  }
  // The date of the next call: today's for a share of the calls, else a past day that moves
  // forward every few calls and never falls on today.
  Day call_date() {
    if (random_.chance(mix_.today_share)) return today_;
    // The counter starts at 0, so the first past call already moves on from January 1 to January
    // 2. A fresh count of 5 to 44 is the number of past calls that day gets, the current one
    // included.
    if (--calls_left_in_day_ <= 0) {
      past_ = following(past_);
      if (past_ == today_) past_ = following(past_);
      calls_left_in_day_ = 5 + random_.below(40);
      // A new day restarts the clock between 00:00 and 02:59. Calls dated today leave the clock
      // alone and share it with the past day.
      hour_ = random_.below(3);
      minute_ = random_.below(60);
    }
    return past_;
  }
  void separator() { line("------------------------------------------------------------"); }

  void ready_for_calls() {
    separator();
    std::string s;
    time(s);
    s += " READY FOR CALLS  ";
    date(s, past_);
    line(s);
  }
  void event_block() {
    separator();
    std::string s;
    time(s);
    s += " EVENT ";
    s += static_cast<char>('1' + random_.below(4));
    s += " started  ";
    date(s, past_);
    line(s);
    s.clear();
    time(s);
    s += " EVENT finished";
    line(s);
  }

  void call() {
    // The date comes before the tick because call_date() may reset the clock, and the header must
    // show the time after that.
    Day d = call_date();
    tick();
    separator();
    std::string s;
    time(s);
    s += ' ';
    s += random_.pick(kFirstNames);
    s += ' ';
    s += random_.pick(kLastNames);
    if (random_.chance(0.03)) s += " JUNIOR THE THIRD";  // a name longer than the column
    bool local = random_.chance(0.05);
    // Pads so that the bracket starts at offset 25. A name that already reaches that far gets a
    // single blank instead: a 41-character start grows to 42, and the bracket moves right.
    s.resize(s.size() < 25 ? 25 : s.size() + 1, ' ');
    if (local) {
      s += "[Local]";
    } else {
      s += "[Line ";
      s += static_cast<char>('1' + random_.below(9));
      s += ']';
    }
    s += "  ";
    date(s, d);
    if (local) s += " locally";
    if (random_.chance(0.005)) s += kTails[0];  // the odd header longer than a read
    line(s);

    int events = random_.below(9);
    for (int i = 0; i < events; ++i) event();
    if (random_.chance(0.03)) return;  // carrier lost before the host could log it
    sign_off();
  }

  // The table row, among the sign-off phrases or the others, that a draw of 0 to 99 picks
  // by the weights of their lines, in the table's order; nothing when it picks none.
  static std::optional<std::size_t> row_of(int draw, bool sign_off) {
    for (std::size_t row = 0; row < kEventPhrases.size(); ++row) {
      if (kEventPhrases[row].signs_off != sign_off) continue;
      draw -= kPhraseLines[kLineOfRow[row]].weight;
      if (draw < 0) return row;
    }
    return std::nullopt;
  }

  // Appends the line of `form`, its blanks filled in as the form says.
  void write_form(std::string& s, std::string_view form) {
    while (!form.empty()) {
      const std::size_t open = form.find('{');
      s += form.substr(0, open);
      if (open == std::string_view::npos) return;
      const std::size_t close = form.find('}', open);
      const std::string_view blank = form.substr(open + 1, close - open - 1);
      if (blank == "t") {
        time(s);
      } else if (blank == "f") {
        s += random_.pick(kFiles);
      } else if (blank == "p") {
        s += random_.chance(0.5) ? "Public" : "Private";
      } else {  // "n:K"
        int most = 0;
        for (char c : blank.substr(2)) most = most * 10 + (c - '0');
        s += std::to_string(1 + random_.below(most));
      }
      form.remove_prefix(close + 1);
    }
  }

  // An event line: the line of a phrase the weights pick, or a line with no phrase.
  void event() {
    tick();
    std::string s;
    if (const std::optional<std::size_t> row = row_of(random_.below(100), false)) {
      write_form(s, kPhraseLines[kLineOfRow[*row]].form);
    } else {
      time(s);
      s += ' ';
      s += random_.pick(kNeutral);
      s += ' ';
      s += std::to_string(1 + random_.below(20));
    }
    if (random_.chance(0.01)) s += random_.pick(kTails);  // longer than one read
    line(s);
  }

  void sign_off() {
    tick();
    std::string s;
    // The sign-off weights fill the hundred: a draw always picks one.
    write_form(s, kPhraseLines[kLineOfRow[row_of(random_.below(100), true).value()]].form);
    if (!random_.chance(0.01)) {
      s += "   Time Logged: ";
      s += std::to_string(1 + random_.below(120));
    }
    line(s);
  }

  const LogMix& mix_;
  const std::function<void(std::string_view)>& out_;
  Random random_;
  std::string buffer_;
  // Bytes already passed to the callback; those still in the buffer are not included.
  std::uint64_t written_ = 0;
  Day today_;
  Day past_;
  int calls_left_in_day_ = 0;
  int hour_ = 0;
  int minute_ = 0;
};

bool digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// The length is tested first so that the fixed positions exist, and the month before days_in()
// uses it as an index. 02-29-24 passes, while 02-29-26 fails because 26 is not a multiple of 4.
bool valid_today(std::string_view today) {
  if (today.size() != 8 || today[2] != '-' || today[5] != '-') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (!digit(today[i])) return false;
  }
  int month = (today[0] - '0') * 10 + (today[1] - '0');
  int day = (today[3] - '0') * 10 + (today[4] - '0');
  int year = (today[6] - '0') * 10 + (today[7] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in(month, year);
}

void generate_activity_log(const LogMix& mix, const std::function<void(std::string_view)>& out) {
  Writer(mix, out).run();
}

std::string activity_log(const LogMix& mix) {
  std::string log;
  generate_activity_log(mix, [&log](std::string_view piece) { log.append(piece); });
  return log;
}

// Leaves size untouched on failure. At most one suffix letter may follow the digits: "64K" gives
// 64 shifted by 10, or 65536, while "K" and "12KB" fail.
bool parse_size(std::string_view text, std::uint64_t& size) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && digit(text[i]); ++i) {
    // Stops before value * 10 + 9 could overflow, whatever the next digit is.
    if (value > (UINT64_MAX - 9) / 10) return false;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i == 0) return false;
  int shift = 0;
  if (i + 1 == text.size()) {
    switch (text[i]) {
      case 'K':
        shift = 10;
        break;
      case 'M':
        shift = 20;
        break;
      case 'G':
        shift = 30;
        break;
      default:
        return false;
    }
  } else if (i != text.size()) {
    return false;
  }
  // Refuses a value whose high bits the shift would push out.
  if (value > (UINT64_MAX >> shift)) return false;
  size = value << shift;
  return true;
}

}  // namespace kestrum::tools
