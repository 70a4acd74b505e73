/*
 * Checks the text conversions by direct calls, then an error log that is read newest first and
 * drops its oldest reports once full. The log is static state shared by the whole process, so its
 * test clears it before counting and again at the end.
 */
#include <gtest/gtest.h>

#include "ErrorLog.h"

namespace {

TEST(TextConvertTest, NumbersReadLikeAtoi) {
  struct Case {
    const char* text;
    uint32_t value;
    // The low 8 bits of value: 300 - 256 = 44, and -1 gives 255.
    uint8_t byte;
  } cases[] = {
      {"300", 300, 44},      {"-1", 0xFFFFFFFF, 255}, {"12abc", 12, 12}, {"", 0, 0},
      {"  \t42", 42, 42},    {"+7", 7, 7},            {"abc", 0, 0},     {"- 5", 0, 0},
      {"4294967296", 0, 0},  // wraps in 32 bits instead of overflowing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextConvert::ToUint(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(TextConvert::ToByte(c.text), c.byte) << '"' << c.text << '"';
  }
}

TEST(TextConvertTest, Flags) {
  for (const char* text : {"true", "TRUE", "True", "1", "01", " 1", "1x"})
    EXPECT_TRUE(TextConvert::ToBool(text)) << '"' << text << '"';
  // "257" must be false although its low byte is 1, so ToBool can't test ToByte's result.
  for (const char* text : {"tRue", "true ", "yes", "0", "2", "257", ""})
    EXPECT_FALSE(TextConvert::ToBool(text)) << '"' << text << '"';
}

TEST(TextConvertTest, Remove) {
  EXPECT_EQ(TextConvert::Remove("a b  c ", ' '), "abc");
  EXPECT_EQ(TextConvert::Remove("abc", 'x'), "abc");
  EXPECT_EQ(TextConvert::Remove("xxx", 'x'), "");
  EXPECT_EQ(TextConvert::Remove("", 'x'), "");
}

TEST(ErrorLogTest, KeepsTheLastReport) {
  ErrorLog::Clear();
  ErrorLog::Report("first", "Bios");
  ErrorLog::Report("second", "Archive");
  EXPECT_EQ(ErrorLog::LastMessage(), "second");
  EXPECT_EQ(ErrorLog::LastSource(), "Archive");
  EXPECT_EQ(ErrorLog::Count(), 2u);
  EXPECT_EQ(ErrorLog::Message(1), "first");
  EXPECT_EQ(ErrorLog::Message(2), "");
  // Entry n now reads 19 - n, so the oldest kept is 20 - kKept; this holds only while kKept is 1
  // to 20.
  for (int i = 0; i < 20; ++i) ErrorLog::Report(std::to_string(i), "Tavoro");
  EXPECT_EQ(ErrorLog::Message(0), "19");
  EXPECT_EQ(ErrorLog::Message(ErrorLog::kKept - 1), std::to_string(20 - ErrorLog::kKept));
  EXPECT_EQ(ErrorLog::Message(ErrorLog::kKept), "");
  ErrorLog::Clear();
  EXPECT_EQ(ErrorLog::Count(), 0u);
  EXPECT_TRUE(ErrorLog::LastMessage().empty());
}

}  // namespace
