// Ratios, archive-name clean-up, record post-processing and the double-byte-aware helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pakko/entry_info.h"
#include "pakko/text_ops.h"

namespace pakko {
namespace {

// Each row gives ComputeRatio's two arguments and the expected per-mille result, and the rows pin
// the rounding. {1000, 300} saves 700 of 1000. {3, 2} gives 333.3, which rounds down, while
// {3000000, 1000000} gives 666.7, which rounds up to 667. The pairs {1999, 1000} and {2001, 1000}
// both land on 500. A zero first argument gives 0, and so does a second argument above the first,
// never a negative value. The rows at 4294967295 show that the arithmetic does not wrap at the top
// of the 32-bit range.
TEST(ComputeRatio, PerMilleSaved) {
  struct Case {
    std::uint32_t u, c, ratio;
  };
  const Case cases[] = {
      {1000, 300, 700},        {3, 2, 333},          {2, 1, 500},          {3000000, 1000000, 667},
      {1000, 1000, 0},         {0, 0, 0},            {0, 5, 0},            {100, 150, 0},
      {2000000, 0, 1000},      {2000000, 1, 1000},   {2000000, 1999999, 0}, {2000001, 1000, 1000},
      {7, 0, 1000},            {1999, 1000, 500},    {2001, 1000, 500},    {4294967295u, 0, 1000},
      {4294967295u, 1, 1000},  {4294967295u, 4294967294u, 0}, {4294967295u, 2147483647u, 500},
  };
  for (const Case& c : cases) {
    // The two arguments are streamed so that a failing row can be identified from the output.
    EXPECT_EQ(ComputeRatio(c.u, c.c), c.ratio) << c.u << " " << c.c;
  }
}

// Any number of quotes is stripped from each end independently, here two in front and three
// behind, and inner quotes survive. An input made only of quotes collapses to an empty name, as a
// null pointer does.
TEST(CleanArchiveName, QuotesAtBothEnds) {
  EXPECT_EQ(CleanArchiveName(nullptr), "");
  EXPECT_EQ(CleanArchiveName("a.zip"), "a.zip");
  EXPECT_EQ(CleanArchiveName("\"\"a \"b\".zip\"\"\""), "a \"b\".zip");
  EXPECT_EQ(CleanArchiveName("\"\"\""), "");
}

// Builds one record with 16 extra bytes of 0xAB past its end, so that a write beyond the record
// shows up in the comparison. The name and method fields are zeroed before copying, so every short
// value here ends with a terminator. The method copy is capped at 8 bytes.
std::vector<unsigned char> Record(const std::string& name, const std::string& method) {
  std::vector<unsigned char> r(EntryInfoLayout::kSize + 16, 0xAB);  // 16 guard bytes
  std::memset(r.data() + EntryInfoLayout::kNameOffset, 0, EntryInfoLayout::kNameSize);
  std::memcpy(r.data() + EntryInfoLayout::kNameOffset, name.data(), name.size());
  std::memset(r.data() + EntryInfoLayout::kMethodOffset, 0, EntryInfoLayout::kMethodSize);
  std::memcpy(r.data() + EntryInfoLayout::kMethodOffset, method.data(), std::min<std::size_t>(method.size(), 8));
  return r;
}

// Backslashes in the name become slashes unless the 0x5C is the second byte of a double-byte
// character. Only the exact spelling "Store" is renamed to "Stored"; other cases and suffixes are
// left as given.
TEST(PostProcessEntryInfo, NamesMethodsAndRatio) {
  struct Case {
    std::string name, method, wantName, wantMethod;
  };
  const Case cases[] = {
      {"dir\\sub\\f.txt", "Store", "dir/sub/f.txt", "Stored"},
      {"\x95\x5C\\\x83\x5C.txt", "Deflate", "\x95\x5C/\x83\x5C.txt", "Deflate"},  // 0x5C inside characters stays
      {"a\\\x81", "Stored", "a/\x81", "Stored"},  // a lead byte at the very end stands alone
      {"x", "store", "x", "store"},
      {"x", "STORE", "x", "STORE"},
      {"x", "Store1", "x", "Store1"},
      {"x", "", "x", ""},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> r = Record(c.name, c.method);
    const std::vector<unsigned char> before = r;
    // 0x12345 does not fit in 16 bits, so only 0x2345 may reach the ratio field.
    PostProcessEntryInfo(r.data(), 0x12345);  // the ratio is cut to 16 bits
    EXPECT_STREQ(reinterpret_cast<char*>(r.data() + EntryInfoLayout::kNameOffset), c.wantName.c_str());
    EXPECT_STREQ(reinterpret_cast<char*>(r.data() + EntryInfoLayout::kMethodOffset), c.wantMethod.c_str());
    std::uint16_t ratio;
    std::memcpy(&ratio, r.data() + EntryInfoLayout::kRatioOffset, 2);
    EXPECT_EQ(ratio, 0x2345);
    // Every byte outside the three fields is untouched, the guard bytes included.
    for (std::size_t i = 0; i < r.size(); ++i) {
      // These literal ranges are the ratio (20-21), name (26-538) and method (550-557) bytes, the
      // same offsets the DLL test reads. They must follow any change to EntryInfoLayout.
      const bool field = (i >= 20 && i < 22) || (i >= 26 && i < 539) || (i >= 550 && i < 558);
      if (!field) {
        EXPECT_EQ(r[i], before[i]) << "byte " << i;
      }
    }
  }
}

// The name field is filled with backslashes and has no terminator, and 11 more backslashes follow
// it. The conversion has to stop at the field's last byte: that byte turns into '/', while the
// first byte after the field keeps its backslash.
TEST(PostProcessEntryInfo, UnterminatedNameStaysInItsField) {
  std::vector<unsigned char> r(EntryInfoLayout::kSize, 0);
  std::memset(r.data() + EntryInfoLayout::kNameOffset, '\\', EntryInfoLayout::kNameSize);
  std::memset(r.data() + EntryInfoLayout::kNameOffset + EntryInfoLayout::kNameSize, '\\', 11);
  PostProcessEntryInfo(r.data(), 0);
  EXPECT_EQ(r[EntryInfoLayout::kNameOffset + EntryInfoLayout::kNameSize - 1], '/');
  EXPECT_EQ(r[EntryInfoLayout::kNameOffset + EntryInfoLayout::kNameSize], '\\');
}

// The length bounds the work when no zero byte appears. With length 0 nothing changes, and with 4
// only bytes 0-3 are converted. The null-pointer call carries no expectation beyond returning.
TEST(SlashesInBuffer, StaysInsideTheBuffer) {
  char buffer[8] = {'a', '\\', 'b', '\\', 'c', '\\', 'd', '\\'};
  SlashesInBuffer(buffer, 0);
  EXPECT_EQ(std::string(buffer, 8), "a\\b\\c\\d\\");
  SlashesInBuffer(buffer, 4);  // no zero within 4 bytes: only those are changed
  EXPECT_EQ(std::string(buffer, 8), "a/b/c\\d\\");
  SlashesInBuffer(nullptr, 10);
}

// Matching walks whole characters, so a match cannot begin on the second byte of a pair. In
// "\x81[[]" the 0x81 swallows the first '[', and the "[]" left over does not match. In
// "\x81\x81[[]" the two 0x81 bytes form one pair, so the pattern after them does match. A lone
// lead byte at the end counts as a character of its own and can itself be replaced.
TEST(TextOps, DoubleByteAwareReplacing) {
  struct Case {
    std::string text, from, to, want;
  };
  const Case cases[] = {
      {"a[[]b[[]", "[[]", "[", "a[b["},
      {"\x81[[]", "[[]", "[", "\x81[[]"},  // 0x81 0x5B is one character; the rest is "[]"
      {"\x81\x81[[]", "[[]", "[", "\x81\x81["},
      {"x-r0 -r1 y", "-r0 ", "", "x-r1 y"},
      {"\x81", "\x81", "z", "z"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.want) << c.text;
  std::string s = "\x95\x5C\\/\\";
  ReplaceChar(s, '\\', '/');
  EXPECT_EQ(s, "\x95\x5C///");
  // 0x81 pairs with the CR at index 1, so the line feed at index 2 stands alone and the first full
  // CR LF starts at index 3.
  EXPECT_EQ(FindText("\x81\r\n\r\n", "\r\n"), 3u);  // the lead byte takes the CR with it
  // All six whitespace characters are trimmed from both ends, but the inner blank stays.
  EXPECT_EQ(Trim(" \t\v\f\r\nab c \n"), "ab c");
  EXPECT_EQ(StripQuotes("\"\"a\"b\"\""), "a\"b");
}

}  // namespace
}  // namespace pakko
