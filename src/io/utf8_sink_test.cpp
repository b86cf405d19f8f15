#include "io/utf8_sink.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "io/cp437.h"
#include "io/text_writer.h"
#include "support/memory_file.h"

namespace kestrum {
namespace {

std::string stored(std::string_view cp437) {
  MemorySink file;
  Utf8Sink utf8(file);
  EXPECT_TRUE(utf8.write_bytes(cp437.data(), cp437.size()));
  EXPECT_TRUE(utf8.close());
  EXPECT_TRUE(file.closed());
  return file.bytes();
}

TEST(Utf8SinkTest, EachBulletinByteBecomesItsCharacterInUtf8) {
  const struct {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      // Text, line ends and colour sequences are ASCII and pass as they are.
      {"Caller Activity\r\n", "Caller Activity\r\n"},
      {"\x1b[0;1;31m\x1b[2J\x0c", "\x1b[0;1;31m\x1b[2J\x0c"},
      {std::string(1, '\0') + "\x07\x7f", std::string(1, '\0') + "\x07\x7f"},
      // The frame's glyphs: bar, rule, double rule, the corners and tees.
      {"\xb3\xc4\xcd", "\xe2\x94\x82\xe2\x94\x80\xe2\x95\x90"},
      {"\xd5\xb8\xd4\xbe", "\xe2\x95\x92\xe2\x95\x95\xe2\x95\x98\xe2\x95\x9b"},
      {"\xc3\xb4\xc2\xc1\xc5", "\xe2\x94\x9c\xe2\x94\xa4\xe2\x94\xac\xe2\x94\xb4\xe2\x94\xbc"},
      // Letters of names: two bytes each; the last byte of the page is a no-break space.
      {"JOS\x90 \x81\x94", "JOS\xc3\x89 \xc3\xbc\xc3\xb6"},
      {"\x80\xe1\xff", "\xc3\x87\xc3\x9f\xc2\xa0"},
      {"\x9e\xfe", "\xe2\x82\xa7\xe2\x96\xa0"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stored(c.cp437), c.utf8) << c.cp437;
}

// Decodes one character of well-formed UTF-8 of one to three bytes, or returns 0.
char32_t decoded(const std::string& utf8) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const bool tail1 = utf8.size() > 1 && (b(1) & 0xc0) == 0x80;
  const bool tail2 = utf8.size() > 2 && (b(2) & 0xc0) == 0x80;
  if (utf8.size() == 1 && b(0) < 0x80) return b(0);
  if (utf8.size() == 2 && (b(0) & 0xe0) == 0xc0 && tail1) {
    const char32_t point = (char32_t{b(0)} & 0x1f) << 6 | (b(1) & 0x3f);
    return point >= 0x80 ? point : 0;  // no overlong form
  }
  if (utf8.size() == 3 && (b(0) & 0xf0) == 0xe0 && tail1 && tail2) {
    const char32_t point =
        (char32_t{b(0)} & 0x0f) << 12 | (char32_t{b(1)} & 0x3f) << 6 | (b(2) & 0x3f);
    return point >= 0x800 ? point : 0;
  }
  return 0;
}

// Every byte is one well-formed, shortest UTF-8 character of its own, and no two bytes share
// a character: converting back can only give the bulletin it came from.
TEST(Utf8SinkTest, EveryByteComesBackFromItsCharacterAlone) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string utf8 = stored(std::string(1, static_cast<char>(byte)));
    const char32_t point = decoded(utf8);
    EXPECT_TRUE(point != 0 || byte == 0) << byte;
    EXPECT_EQ(point, cp437_code_point(static_cast<unsigned char>(byte))) << byte;
    EXPECT_TRUE(point < 0xd800 || point > 0xdfff) << byte;  // no surrogate
    EXPECT_TRUE(seen.insert(point).second) << byte;
  }
}

TEST(Utf8SinkTest, LongWritesAreConvertedWholeAcrossItsChunks) {
  std::string cp437;
  for (std::size_t i = 0; i < Utf8Sink::kChunk * 2 + 7; ++i) cp437 += i % 3 == 0 ? 'x' : '\xcd';
  const std::string utf8 = stored(cp437);
  std::string expected;
  for (char c : cp437) expected += c == 'x' ? std::string("x") : std::string("\xe2\x95\x90");
  EXPECT_EQ(utf8, expected);
}

// Under a text-mode writer, as the run lays it: CR LF from the writer, then UTF-8.
TEST(Utf8SinkTest, AWriterOverItKeepsCrLf) {
  MemorySink file;
  Utf8Sink utf8(file);
  TextWriter writer(utf8);
  writer.write("\xb3x\xb3\n");
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(file.bytes(), "\xe2\x94\x82x\xe2\x94\x82\r\n");
}

TEST(Utf8SinkTest, AFullDiskIsAFailedWrite) {
  MemorySink file(4);
  Utf8Sink utf8(file);
  EXPECT_FALSE(utf8.write_bytes("\xb3\xb3", 2));  // six bytes of UTF-8
}

}  // namespace
}  // namespace kestrum
