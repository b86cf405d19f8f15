/*
 * Feeds template text to the compiler and checks either the fault it reports or the exact bytes of
 * the two bulletins it makes. Good looks go through one helper that compiles, writes the top, the
 * rows and the end into memory, and hands back both outputs. The text bulletin is checked for
 * content, and the ANSI one also for where each escape sequence falls and how short it is.
 * Expected sequences depend on what came before them in the same run, so adding or moving a code
 * in a look changes the sequences after it.
 */
#include "render/bulletin_template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/text_writer.h"
#include "render/caller_row.h"
#include "support/memory_file.h"

namespace kestrum {
namespace {

struct Rendered {
  std::string text;
  std::string ansi;
};

// The name is blank-padded to 20 bytes and copied without its terminating zero, so `name` must be
// at most 20 characters long. The other fields keep the defaults of CallRecord; the row test
// counts on that when it expects 0 for the questionnaires it never sets.
CallRecord call_named(const char* name) {
  CallRecord call;
  std::memset(call.caller_name, ' ', 20);
  std::memcpy(call.caller_name, name, std::strlen(name));
  return call;
}

// The whole bulletin from `look`: the top, a row for each call, then the end.
Rendered render(std::string_view look, const std::vector<CallRecord>& calls = {},
                const DayTotals& totals = {}, const BulletinTitles& titles = {"Board", ""},
                const CalendarDate& date = {1994, 12, 14, 3}) {
  BulletinTemplate compiled;
  const std::optional<TemplateFault> fault = compiled.compile(look);
  // The streamed part runs only when the check fails, which is when `fault` holds a value, so a
  // good template never dereferences an empty optional. An ASSERT would not compile here, because
  // it returns nothing from a function that must return a Rendered.
  EXPECT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->what;
  MemorySink text_sink;
  MemorySink ansi_sink;
  {
    TextWriter text(text_sink);
    TextWriter ansi(ansi_sink);
    BulletinPair bulletins{text, ansi};
    // TemplatedBulletin keeps references to the day, the pair, the totals and the compiled
    // template, so each must outlive it; a temporary day in its constructor call would dangle by
    // write_top().
    const TemplateDay day{titles, compute_today(date)};
    TemplatedBulletin bulletin(compiled, bulletins, day, totals, kDefaultOperatorName);
    bulletin.write_top();
    for (const CallRecord& call : calls) bulletin.write_row(call);
    bulletin.write_end();
    // Both writers are closed, and then destroyed with the block, before the sinks are read, so
    // the bytes returned are the finished output.
    text.close();
    ansi.close();
  }
  return {text_sink.bytes(), ansi_sink.bytes()};
}

// The column is that of the offending part, not always of the code's start: in "@NAME:20x@" the x
// is column 9, and in "@NAME:>256@" the width begins at column 8, after the '>'. A missing row
// section has no place of its own and is reported at column 1 of the last line, or at 1:1 for an
// empty template. The twenty-digit width is past 64 bits, yet the message must quote it as
// written.
TEST(BulletinTemplateTest, AFaultIsNamedByItsLineAndColumn) {
  struct Case {
    std::string look;
    std::size_t line;
    std::size_t column;
    std::string what;
  };
  const Case cases[] = {
      {"@@row\n@FOO@\n", 2, 1, "unknown code @FOO@"},
      {"@@row\r\n  @name@ @TOTAL_NAME@\r\n", 2, 10, "unknown code @TOTAL_NAME@"},
      {"@@row\nab @NAME\n", 2, 4, "unclosed code: no '@' ends the code begun here"},
      {"@@row\nab|\n", 2, 3, "unclosed code: '|' takes two characters"},
      {"@@row\nab|1\n", 2, 3, "unclosed code: '|' takes two characters"},
      {"@@row\n@NAME:0@\n", 2, 7, "width 0 out of range: give 1 to 255"},
      {"@@row\n@NAME:>256@\n", 2, 8, "width 256 out of range: give 1 to 255"},
      {"@@row\n@NAME:99999999999999999999@\n", 2, 7, "width 99999999999999999999 out of range"},
      {"@@row\n@NAME:@\n", 2, 7, "a width after ':' in @NAME:@"},
      {"@@row\n@NAME:^@\n", 2, 8, "a width after ':' in @NAME:^@"},
      {"@@row\n@NAME:20x@\n", 2, 9, "unexpected 'x' in @NAME:20x@"},
      {"@@row\n@NAME|1@\n", 2, 6, "unclosed code: '|' takes two characters"},
      {"@@row\nx|24\n", 2, 2, "colour code |24 out of range: |00 to |15 colour the text, |16"},
      {"@@row\n|XY\n", 2, 1, "unknown code |XY ('||' for a bar of its own)"},
      {"@@row\n@NAME|CL@\n", 2, 6, "|CL clears the screen: it cannot colour a value"},
      {"@@row\n@STAT:4|11@\n", 2, 8, "@STAT@ takes no colour: each of its letters has its own"},
      {"@@top\n@NAME@\n@@row\n", 2, 1, "@NAME@ is a figure of one call: it belongs in @@row"},
      {"@@row\n@@bottom\n@new_user@\n", 3, 1, "@new_user@ is a figure of one call"},
      {"@@row\nx\n@@ROW\n", 3, 1, "a second @@row section: the first is on line 1"},
      {"@@top\nx\n", 2, 1, "no @@row section: the template needs one for the calls"},
      {"", 1, 1, "no @@row section"},
      // Only a line that is a head and nothing else starts a section.
      {"@@row\n@@rows\n@@row\n", 3, 1, "a second @@row section"},
      {"@@top\n@@row x\n", 2, 1, "no @@row section"},
  };
  for (const Case& c : cases) {
    BulletinTemplate compiled;
    const std::optional<TemplateFault> fault = compiled.compile(c.look);
    // Stops the test here when no fault came back, since the checks below dereference it.
    ASSERT_TRUE(fault) << c.look;
    EXPECT_EQ(fault->line, c.line) << c.look;
    EXPECT_EQ(fault->column, c.column) << c.look;
    // Only the beginning of the message is compared, so a case may give just the part that tells
    // its fault from the others. A message shorter than expected simply compares unequal.
    EXPECT_EQ(fault->what.substr(0, c.what.size()), c.what) << c.look;
  }
}

TEST(BulletinTemplateTest, ATemplateOverItsBoundsIsAFault) {
  BulletinTemplate compiled;
  std::string big = "@@row\n" + std::string(kTemplateLimit, 'x');
  std::optional<TemplateFault> fault = compiled.compile(big);
  ASSERT_TRUE(fault);
  // Byte 65537 is the 65531st of the second line.
  EXPECT_EQ(fault->line, 2u);
  EXPECT_EQ(fault->column, kTemplateLimit - 6 + 1);
  EXPECT_EQ(fault->what, "the template is over 65536 bytes");
  // Exactly 65536 bytes still compile, so the bound is inclusive. Using the same object also shows
  // that a failed compile does not spoil the next one.
  EXPECT_FALSE(compiled.compile(big.substr(0, kTemplateLimit)));

  // Each "|01x" is a colour and a text: the 4097th passes the pieces' limit.
  std::string many = "@@row\n";
  // 4100 pairs would make 8200 pieces from 16406 bytes: over the piece limit but far under the
  // text limit, so only the piece limit can be the fault.
  for (int i = 0; i < 4100; ++i) many += "|01x";
  fault = compiled.compile(many);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->line, 2u);
  // The first 4096 pairs fill the 8192 pieces exactly. Each pair is 4 bytes long, so the one that
  // no longer fits begins at column 16385.
  EXPECT_EQ(fault->column, 4096u * 4 + 1);
  EXPECT_EQ(fault->what, "the template makes more than 8192 pieces of text and codes");
}

// Line ends come out as CR LF whether the look has LF or CR LF, and text before the first head is
// dropped. "@@" and "||" inside a line each give one character, while CP437 bytes and a bare
// escape pass through unchanged.
TEST(BulletinTemplateTest, TextAndLineEndsAreCopiedAsTheyStand) {
  const struct {
    std::string look;
    std::string written;
  } cases[] = {
      {"@@top\nab\n@@row\n", "ab\r\n"},
      {"@@top\r\nab\r\n\r\n@@row", "ab\r\n\r\n"},
      // The last line needs no line end of its own; a Ctrl-Z ends the file.
      {"@@row\n@@bottom\nend", "end\r\n"},
      {"@@row\n@@bottom\nend\n\x1aignored\n", "end\r\n"},
      {"@@top\na@@b||c \xb3\xcd\x1b\n@@row\n", "a@b|c \xb3\xcd\x1b\r\n"},
      {"What this template is for.\n@@top\nx\n@@row\n", "x\r\n"},
      {"@@TOP  \nx\n@@Row\n", "x\r\n"},
      // An "@@" line that is no head is text, its "@@" an @.
      {"@@top\n@@toppings\n@@row\n", "@toppings\r\n"},
      // The sections in their order: top, rows, no-callers text, bottom.
      {"@@bottom\nB\n@@none\nN\n@@totals\nT\n@@row\nR\n@@top\nA\n", "A\r\nN\r\nB\r\n"},
  };
  for (const auto& c : cases) {
    const Rendered out = render(c.look);
    EXPECT_EQ(out.text, c.written) << c.look;
    // None of these looks has a colour code, so the ANSI bulletin must match the text one byte for
    // byte.
    EXPECT_EQ(out.ansi, c.written) << c.look;
  }
  // The same look as the last case, now with calls: the row is written twice and the totals take
  // the place of the no-callers text.
  const Rendered listed = render("@@bottom\nB\n@@none\nN\n@@totals\nT\n@@row\nR\n@@top\nA\n",
                                 {call_named("X"), call_named("Y")}, DayTotals{.calls = 2});
  EXPECT_EQ(listed.text, "A\r\nR\r\nR\r\nT\r\nB\r\n");
}

// Pipe colours are in the PC's order and sequences in ANSI order, so red and blue trade places:
// |12 is 8 + 4, bold and red, giving 1;31, and |01 gives 34. A sequence names only what differs:
// from |12 to |11 bold holds and 36 is enough, but |04 must drop bold, which takes 0;31. Going
// back to the black background with |16 also takes a reset, so the foreground 34 has to be given
// again.
TEST(BulletinTemplateTest, ColourCodesWriteTheShortestSequenceFromTheColourInForce) {
  const struct {
    std::string line;
    std::string ansi;
  } cases[] = {
      // Nothing is known of the terminal's colour before the first sequence: a reset first.
      {"|12x", "\x1b[0;1;31mx"},
      {"|07x", "\x1b[0;37mx"},
      // Bold on stays on; turning it off takes a reset.
      {"|12x|11y|04z|14w", "\x1b[0;1;31mx\x1b[36my\x1b[0;31mz\x1b[1;33mw"},
      // Every code writes, even one that changes nothing.
      {"|12a|12b", "\x1b[0;1;31ma\x1b[31mb"},
      // Codes side by side are one sequence; |BL makes the colour beside it blink.
      {"|12a|BL|13b|12c", "\x1b[0;1;31ma\x1b[5;35mb\x1b[0;1;31mc"},
      {"|12a|13|BLb", "\x1b[0;1;31ma\x1b[5;35mb"},
      {"|12a|RS|12b|RSc", "\x1b[0;1;31ma\x1b[0;1;31mb\x1b[0mc"},
      {"|12|04a", "\x1b[0;31ma"},
      // Backgrounds, in the PC's order like the foregrounds: |17 blue, |20 red.
      {"|01|17x|20y|16z", "\x1b[0;34;44mx\x1b[41my\x1b[0;34mz"},
      {"|00|23x", "\x1b[0;30;47mx"},
  };
  for (const auto& c : cases) {
    const Rendered out = render("@@top\n" + c.line + "\n@@row\n");
    EXPECT_EQ(out.ansi, c.ansi + "\r\n") << c.line;
    std::string plain;
    for (char ch : c.line) {
      // Picks out the text by its small letters, which works only while the codes in these cases
      // are written with digits and capitals.
      if (ch >= 'a' && ch <= 'z') plain += ch;
    }
    EXPECT_EQ(out.text, plain + "\r\n") << c.line;
  }
}

TEST(BulletinTemplateTest, AColourCodeWaitsForTheNextCharacterEvenPastALineEnd) {
  // The |12 at the end of a line colours the b on the next one. The closing |RS has no character
  // after it, so the end of the bulletin writes it, behind the last CR LF.
  Rendered out = render("@@top\na|12\nb\n@@row\n@@bottom\nz|RS\n");
  EXPECT_EQ(out.ansi, "a\r\n\x1b[0;1;31mb\r\nz\r\n\x1b[0m");
  EXPECT_EQ(out.text, "a\r\nb\r\nz\r\n");
  // |CL is a form feed in the text bulletin and an erase sequence in the ANSI one. It leaves the
  // colour still unknown, so the |12 after it begins with a reset.
  out = render("@@top\n|CL\n|12x\n@@row\n");
  EXPECT_EQ(out.text, "\x0c\r\nx\r\n");
  EXPECT_EQ(out.ansi, "\x1b[2J\r\n\x1b[0;1;31mx\r\n");
}

TEST(BulletinTemplateTest, FieldsAreCutOrPaddedToTheirWidth) {
  const struct {
    std::string line;
    std::string written;
  } cases[] = {
      {"[@TITLE1@][@title2@]", "[Board][]"},
      {"[@TITLE1:8@][@TITLE1:<8@][@TITLE1:>8@][@TITLE1:^8@]",
       "[Board   ][Board   ][   Board][ Board  ]"},
      {"[@TITLE1:3@][@TITLE1:>3@][@TITLE1:3+@][@TITLE1:5@]", "[Boa][Boa][Board][Board]"},
      // Numbers stand right unless told, and one that does not fit shows as stars.
      {"[@TOTAL_MINUTES@][@TOTAL_MINUTES:7@][@TOTAL_MINUTES:<7@]", "[12345][  12345][12345  ]"},
      {"[@TOTAL_MINUTES:4@][@TOTAL_MINUTES:4+@][@TOTAL_CALLS:^5@]", "[****][12345][ -2  ]"},
      {"@DATE@", "Caller Activity for Wednesday 14th December, 1994"},
      {"@WEEKDAY@ @DAY@ @ORDINAL@ @MONTH@ @YEAR@ @DAY:3@", "Wednesday 14 14th December 1994  14"},
      {"@MDY_DASH@ @MDY_SLASH@ @MDY_DOT@ @DMY_DASH@ @ISO@",
       "12-14-94 12/14/94 12.14.94 14-12-94 1994-12-14"},
      {"@BANNER@", "KESTRUM 1.0 Daily Caller Bulletin"},
  };
  // No call is listed in these runs, so the figures must come from the totals passed in, not from
  // counting rows. Centring -2 in 5 leaves three blanks, the odd one going to the right. The five
  // digits of 12345 in a width of 4 become stars, where a title would be cut, because a shortened
  // number would read as another number.
  DayTotals totals;
  totals.minutes = 12345;
  totals.calls = -2;
  for (const auto& c : cases) {
    const Rendered out = render("@@top\n" + c.line + "\n@@row\n", {}, totals);
    EXPECT_EQ(out.text, c.written + "\r\n") << c.line;
    EXPECT_EQ(out.ansi, c.written + "\r\n") << c.line;
  }
}

TEST(BulletinTemplateTest, TheRowShowsEveryCellOfTheCall) {
  CallRecord call = call_named("Jane Doe");
  call.logon_hour = 9;
  call.logon_minute = 5;
  call.logoff_hour = 9;
  call.logoff_minute = 42;
  call.minutes_online = 37;
  call.messages = 2;
  call.uploads = 1;
  call.downloads = 12;
  call.bulletins = 4;
  call.newsletter = 1;
  call.mail_status = kMailDownloaded;
  call.new_user = 1;
  call.paged_sysop = 1;
  const Rendered out = render(
      "@@row\n"
      "@LOGON@ @LOGOFF@ [@NAME@] @NAME:10@ @MINUTES:5@ @MESSAGES@ @UPLOADS@ @DOWNLOADS@ "
      "@BULLETINS@ "
      "@QUESTIONNAIRES@ [@NEWSLETTER:4@] [@MAIL@] [@STAT@] "
      "[@NEW_USER@@FAST_LOGIN@@PAGED_SYSOP@@DROPPED_CARRIER@]\n",
      {call});
  // The part before the Stat letters is the same in both bulletins, as nothing in it has a colour.
  // @STAT@ keeps a blank for each flag that is not set, giving "N P ", while the four separate
  // codes write nothing for an unset flag and give "NP".
  const std::string row = "09:05 09:42 [Jane Doe] Jane Doe      37 2 1 12 4 0 [Yes ] [Dnl] [";
  EXPECT_EQ(out.text, row + "N P ] [NP]\r\n");
  // The Stat letters in their own colours: yellow N, green P.
  EXPECT_EQ(out.ansi, row + "\x1b[0;1;33mN \x1b[32mP ] [NP]\r\n");

  // Hours outside the clock are shown as they are, with at least two digits after any sign. 100:07
  // needs six characters, so a width of 5 gives stars, as for a number, while -05:00 just fits in
  // 6.
  CallRecord odd = call_named("TAVO MERK");
  odd.logon_hour = -5;
  odd.logoff_hour = 100;
  odd.logoff_minute = 7;
  const Rendered times =
      render("@@row\n|OP@LOGON@,@LOGOFF@,@NAME:9@,@LOGOFF:5@,@LOGON:6@\n", {odd});
  EXPECT_EQ(times.text, "-05:00,100:07,TAVO MERK,*****,-05:00\r\n");
}

TEST(BulletinTemplateTest, AValuesOwnColourWrapsItWhenItHoldsSomething) {
  CallRecord with = call_named("A");
  with.newsletter = 1;
  with.mail_status = kMailBoth;
  const CallRecord without = call_named("B");
  // The padding stays outside the value's own colour: for " Yes" the blank is written in the red
  // in force, then 36 starts at the Y and 31 returns to red after the s. The second call's values
  // are empty, so their blanks bring no sequences at all.
  const Rendered out = render("@@row\n|12[@NEWSLETTER:>4|11@][@MAIL:>4|11@]\n", {with, without});
  EXPECT_EQ(out.text, "[ Yes][ U&D]\r\n[    ][    ]\r\n");
  EXPECT_EQ(out.ansi,
            "\x1b[0;1;31m[ \x1b[36mYes\x1b[31m][ \x1b[36mU&D\x1b[31m]\r\n"
            "\x1b[31m[    ][    ]\r\n");
  // Where no colour was in force, the way back is a reset.
  const Rendered first = render("@@row\n@NEWSLETTER|14@.\n", {with});
  EXPECT_EQ(first.ansi, "\x1b[0;1;33mYes\x1b[0m.\r\n");
}

TEST(BulletinTemplateTest, TheOperatorsCallsGetTheirOwnColour) {
  // The first name matches the operator's name that render() passes in, so it gets bright white,
  // and the other gets bright cyan. The red and bold left by the first row are still in force in
  // the second, so a bare 36 is enough there.
  const Rendered out =
      render("@@row\n|OP@NAME:12@|12.\n", {call_named("TAVO MERK"), call_named("ANNA LEE")});
  EXPECT_EQ(out.text, "TAVO MERK   .\r\nANNA LEE    .\r\n");
  EXPECT_EQ(out.ansi,
            "\x1b[0;1;37mTAVO MERK   \x1b[31m.\r\n"
            "\x1b[36mANNA LEE    \x1b[31m.\r\n");
}

}  // namespace
}  // namespace kestrum
