/*
 * Checks caller rows byte by byte, in plain text and in ANSI colour, against expected rows spelled
 * out by hand. Most tests start from one sample call, change a few fields and pass it through a
 * helper that also writes the general row of the same call and expects equal bytes. A fault shared
 * by both ways of writing still shows, because the result is then compared with the literal row.
 * The test of block ends writes to the bulletins directly instead, since it needs filler before
 * the rows and several rows in one output.
 */
#include "render/caller_row.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/render_test_support.h"

namespace kestrum {
namespace {

using namespace testing;

// Lays the name out as a 20-character field padded with blanks: "Jane Doe" fills 8 places and
// leaves 12 blanks. The copy leaves out the literal's own NUL, which would otherwise cut the
// padding off. `name` must not be longer than 20 characters.
void set_name(CallRecord& call, const char* name) {
  std::memset(call.caller_name, ' ', 20);
  std::memcpy(call.caller_name, name, std::strlen(name));
  call.caller_name[20] = '\0';
}

// 09:05 to 09:42, 37 minutes, 2 messages, 1 upload, 12 downloads, 4 bulletins, the
// newsletter, a mail packet downloaded, a new user who paged the operator.
CallRecord jane_doe() {
  // Fields not set below keep the record's defaults. The expected rows rely on that for the
  // questionnaires, shown as 0, and for the F and C flags, shown as blanks.
  CallRecord call;
  call.logon_hour = 9;
  call.logon_minute = 5;
  call.logoff_hour = 9;
  call.logoff_minute = 42;
  set_name(call, "Jane Doe");
  call.minutes_online = 37;
  call.messages = 2;
  call.uploads = 1;
  call.downloads = 12;
  call.bulletins = 4;
  call.newsletter = 1;
  call.mail_status = kMailDownloaded;
  call.new_user = 1;
  call.paged_sysop = 1;
  return call;
}

struct Row {
  std::string text;
  std::string ansi;
};

// The row as the program writes it, checked against the general row of the same call.
Row row_of(const CallRecord& call) {
  // Each way of writing gets its own capture, so the two outputs can be compared whole. The checks
  // are EXPECT, so a difference is reported and the caller still gets the row for its own checks.
  CapturedBulletins out;
  write_caller_row(out.pair(), call, kDefaultOperatorName);
  CapturedBulletins general;
  write_general_caller_row(general.pair(), call, kDefaultOperatorName);
  EXPECT_EQ(out.text(), general.text());
  EXPECT_EQ(out.ansi(), general.ansi());
  return {out.text(), out.ansi()};
}

TEST(CallerRowTest, JaneDoe) {
  const Row row = row_of(jane_doe());
  EXPECT_EQ(row.text,
            spelled("│09:05│09:42 │Jane Doe            │  37│  2│  1│ 12│  4│  0│ Yes│ Dnl│N P │") +
                kCrLf);
  // 75 columns and the two bytes of the line end; each bar counts as one byte.
  EXPECT_EQ(row.text.size(), 77u);
  // The blank before "Yes" and "Dnl" comes ahead of the colour code, while the padding of the
  // figures comes after it. The flag letters have a colour each, and the last bar is in bright
  // red.
  EXPECT_EQ(row.ansi, spelled("│{CYAN}09:05{RED}│{CYAN}09:42 {RED}│{CYAN}Jane Doe            {RED}│"
                              "{CYAN}  37{RED}│{CYAN}  2{RED}│{CYAN}  1{RED}│{CYAN} 12{RED}│"
                              "{CYAN}  4{RED}│{CYAN}  0{RED}│ {CYAN}Yes{RED}│ {CYAN}Dnl{RED}│"
                              "{YELLOW}N {GREEN}P {BRIGHT_RED}│") +
                          kCrLf);
}

// The rows are built in each writer's block: a row that ends exactly at the block's end, one
// that would pass it by a byte or by a line end, and one after a full block come out whole,
// after what was there before them.
TEST(CallerRowTest, RowsAtTheEndOfTheWritersBlock) {
  const std::string text =
      spelled("│09:05│09:42 │Jane Doe            │  37│  2│  1│ 12│  4│  0│ Yes│ Dnl│N P │") +
      kCrLf;
  const std::string ansi =
      spelled(
          "│{CYAN}09:05{RED}│{CYAN}09:42 {RED}│{CYAN}Jane Doe            {RED}│"
          "{CYAN}  37{RED}│{CYAN}  2{RED}│{CYAN}  1{RED}│{CYAN} 12{RED}│"
          "{CYAN}  4{RED}│{CYAN}  0{RED}│ {CYAN}Yes{RED}│ {CYAN}Dnl{RED}│"
          "{YELLOW}N {GREEN}P {BRIGHT_RED}│") +
      kCrLf;
  // How far before the block's end each bulletin's row starts, for the text and ANSI rows.
  struct Case {
    const char* what;
    std::size_t text_before_end;
    std::size_t ansi_before_end;
  };
  // With a text row of 77 bytes, 76 bytes of room leave only the final LF for the next block, and
  // 75 leave both CR and LF. A row and a half is 115 bytes: the first row fits and the second
  // meets the end with 38 bytes left.
  const Case cases[] = {
      {"ends exactly at the block's end", text.size(), ansi.size()},
      {"passes it by its last byte", text.size() - 1, ansi.size() - 1},
      {"passes it by its line end", text.size() - 2, ansi.size() - 2},
      {"room left for a row and a half", text.size() * 3 / 2, ansi.size() * 3 / 2},
      {"room left for exactly two rows", 2 * text.size(), 2 * ansi.size()},
      {"room left for four rows", 4 * text.size(), 4 * ansi.size()},
      {"starts a new block", kWriteBlockSize, kWriteBlockSize},
      {"starts a block's last byte", 1, 1},
  };
  for (const Case& c : cases) {
    CapturedBulletins out;
    // The filler runs to the chosen distance before the end of the second block. The two rows
    // differ in length, so each bulletin has its own filler and meets its own edge. A distance
    // above two blocks would wrap the unsigned subtraction.
    const std::string text_before(2 * kWriteBlockSize - c.text_before_end, 't');
    const std::string ansi_before(2 * kWriteBlockSize - c.ansi_before_end, 'a');
    out.pair().text_bulletin.write(text_before);
    out.pair().ansi_bulletin.write(ansi_before);
    // One of the rows meets the edge; those after it show that writing goes on correctly from the
    // new position.
    for (int row = 0; row < 3; ++row) {
      write_caller_row(out.pair(), jane_doe(), kDefaultOperatorName);
    }
    EXPECT_EQ(out.text(), text_before + text + text + text) << c.what;
    EXPECT_EQ(out.ansi(), ansi_before + ansi + ansi + ansi) << c.what;
  }
}

TEST(CallerRowTest, CellsOfTheTextRow) {
  struct Case {
    const char* what;
    void (*change)(CallRecord&);
    std::string row;
  };
  // The name piece brings the bar on its left, while the counts and the tail bring only the bars
  // on their right, so the pieces join without a doubled bar.
  const std::string name = kBar + "Jane Doe            " + kBar;
  const std::string counts =
      "  37" + kBar + "  2" + kBar + "  1" + kBar + " 12" + kBar + "  4" + kBar + "  0" + kBar;
  const std::string tail = " Yes" + kBar + " Dnl" + kBar + "N P " + kBar;
  const Case cases[] = {
      {"single-digit times",
       [](CallRecord& c) {
         c.logon_hour = 7;
         c.logon_minute = 5;
         c.logoff_hour = 0;
         c.logoff_minute = 1;
       },
       kBar + "07:05" + kBar + "00:01 " + name + counts + tail},
      {"every flag and mail both",
       [](CallRecord& c) {
         // With the two flags the sample call already has, all four are set, and the letters stand
         // in the fixed order N, F, P, C.
         c.mail_status = kMailBoth;
         c.fast_login = c.dropped_carrier = 1;
       },
       kBar + "09:05" + kBar + "09:42 " + name + counts + " Yes" + kBar + " U&D" + kBar + "NFPC" +
           kBar},
      {"mail uploaded", [](CallRecord& c) { c.mail_status = kMailUploaded; },
       kBar + "09:05" + kBar + "09:42 " + name + counts + " Yes" + kBar + " Upl" + kBar + "N P " +
           kBar},
      {"nothing set",
       [](CallRecord& c) {
         // An empty cell keeps its four blanks, so the bars stay in their columns.
         c.newsletter = c.new_user = c.paged_sysop = 0;
         c.mail_status = kNoMail;
       },
       kBar + "09:05" + kBar + "09:42 " + name + counts + "    " + kBar + "    " + kBar + "    " +
           kBar},
      // Wider values are written whole and push the rest of the row right.
      {"10000 minutes", [](CallRecord& c) { c.minutes_online = 10000; },
       kBar + "09:05" + kBar + "09:42 " + name + "10000" + kBar + "  2" + kBar + "  1" + kBar +
           " 12" + kBar + "  4" + kBar + "  0" + kBar + tail},
      {"negative cells",
       [](CallRecord& c) {
         // The two digits of a time do not count the sign, so -5 gives "-05", but the width of a
         // count does, so -5 gives " -5" in three places. -100 and -1000 are each one character
         // wider than their cells.
         c.logon_hour = -5;
         c.logoff_minute = 100;
         c.messages = -5;
         c.uploads = -100;
         c.minutes_online = -1000;
       },
       kBar + "-05:05" + kBar + "09:100 " + name + "-1000" + kBar + " -5" + kBar + "-100" + kBar +
           " 12" + kBar + "  4" + kBar + "  0" + kBar + tail},
  };
  for (const Case& c : cases) {
    // A fresh sample call for each case, so one case's changes do not reach the next.
    CallRecord call = jane_doe();
    c.change(call);
    EXPECT_EQ(row_of(call).text, c.row + kCrLf) << c.what;
  }
}

TEST(CallerRowTest, TenThousandMinutesMakeThe76ColumnRow) {
  CallRecord call = jane_doe();
  call.minutes_online = 10000;
  const std::string text = row_of(call).text;
  ASSERT_EQ(text.size(), 76u + 2u);
  // The first 35 columns are unchanged, so the minutes start at offset 35 and take five places
  // instead of four.
  EXPECT_EQ(text.substr(35, 5), "10000");
  // Every bar from the Time cell on stands one column right of its boundary.
  for (std::size_t column : {41u, 45u, 49u, 53u, 57u, 61u, 66u, 71u, 76u}) {
    // Columns count from 1 and offsets from 0. The bar after the minutes, for one, is in column 41
    // instead of 40.
    EXPECT_EQ(text.substr(column - 1, 1), kBar) << column;
  }
}

TEST(CallerRowTest, BlankCellsCarryNoColourOfTheirOwn) {
  CallRecord call = jane_doe();
  call.newsletter = call.new_user = call.paged_sysop = 0;
  call.mail_status = kNoMail;
  const std::string ansi = row_of(call).ansi;
  // The leading bar shows in the colour in force; the row ends in BRIGHT_RED.
  EXPECT_EQ(ansi.substr(0, 1 + kCyan.size()), kBar + kCyan);
  // The red at the start closes the questionnaires cell. No other code follows until the last bar,
  // so a colour written for an empty cell would break the match.
  const std::string ending =
      kRed + kBar + "    " + kBar + "    " + kBar + "    " + kBrightRed + kBar + kCrLf;
  EXPECT_EQ(ansi.substr(ansi.size() - ending.size()), ending);
}

TEST(CallerRowTest, OperatorNameIsWhiteOnlyInCapitals) {
  struct Case {
    const char* name;
    const std::string* colour;
  };
  // The name is looked for anywhere in the field and needs no word boundary, so a trailing "x"
  // still matches. A second blank inside it, a missing letter or small letters do not. The last
  // case ends at the field's last character.
  const Case cases[] = {
      {"TAVO MERK", &kWhite},
      {"Sysop TAVO MERK", &kWhite},
      {"TAVO MERKx", &kWhite},
      {"Tavo Merk", &kCyan},
      {"TAVO  MERK", &kCyan},
      {"TAVO MER", &kCyan},
      {"           TAVO MERK", &kWhite},
  };
  for (const Case& c : cases) {
    CallRecord call = jane_doe();
    set_name(call, c.name);
    const Row row = row_of(call);
    const std::string padded = call.caller_name;
    // The search takes in the bars and colour codes on both sides, so the colour must stand
    // directly before the whole padded name, blanks included.
    EXPECT_NE(row.ansi.find(kRed + kBar + *c.colour + padded + kRed + kBar), std::string::npos)
        << c.name;
    EXPECT_NE(row.text.find(kBar + padded + kBar), std::string::npos) << c.name;
  }
}

TEST(CallerRowTest, WidestPossibleRowIsWrittenWhole) {
  CallRecord call;
  for (std::int16_t* field :
       {&call.logon_hour, &call.logon_minute, &call.logoff_hour, &call.logoff_minute,
        &call.minutes_online, &call.messages, &call.uploads, &call.downloads, &call.bulletins,
        &call.questionnaires}) {
    *field = -32768;
  }
  call.newsletter = call.new_user = call.fast_login = call.paged_sysop = call.dropped_carrier = 1;
  call.mail_status = kMailBoth;
  // A name field without its terminator is still taken no further than 20 characters.
  std::memset(call.caller_name, 'W', sizeof call.caller_name);
  const std::string n = "-32768";
  const std::string name(20, 'W');
  const Row row = row_of(call);
  EXPECT_EQ(row.text, kBar + n + ":" + n + kBar + n + ":" + n + " " + kBar + name + kBar + n +
                          kBar + n + kBar + n + kBar + n + kBar + n + kBar + n + kBar + " Yes" +
                          kBar + " U&D" + kBar + "NFPC" + kBar + kCrLf);
  // One count cell, used six times below, from the minutes to the questionnaires. It has no
  // padding, as the value is wider than the cell.
  const std::string cell = kCyan + n + kRed + kBar;
  // Hour, colon and minute share one colour code, and the blank after the logoff time lies inside
  // it.
  EXPECT_EQ(row.ansi, kBar + kCyan + n + ":" + n + kRed + kBar + kCyan + n + ":" + n + " " + kRed +
                          kBar + kCyan + name + kRed + kBar + cell + cell + cell + cell + cell +
                          cell + " " + kCyan + "Yes" + kRed + kBar + " " + kCyan + "U&D" + kRed +
                          kBar + kYellow + "N" + kWhite + "F" + kGreen + "P" + kBlinkMagenta + "C" +
                          kBrightRed + kBar + kCrLf);
}

}  // namespace
}  // namespace kestrum
