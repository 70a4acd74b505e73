// ErrorLog: where the core describes every failure and the start of every file
// access, with the reporting module's name. It shows nothing to the user; it
// keeps the last few messages so that tests and tools can tell what happened.
// TextConvert: the number and flag parsing of the database and text files.
#pragma once
#include <cstdint>
#include <string>

namespace ErrorLog {

void Report(const std::string& message, const std::string& source);

// The last report, and how many there were since Clear.
const std::string& LastMessage();
const std::string& LastSource();
// A recent message: 0 the last, 1 the one before, up to kKept - 1; empty
// further back or before that many reports.
constexpr uint32_t kKept = 8;
const std::string& Message(uint32_t back);
uint32_t Count();
void Clear();

}  // namespace ErrorLog

namespace TextConvert {

// The decimal number at the start of the text, as atoi reads it, modulo 256.
uint8_t ToByte(const std::string& text);
uint32_t ToUint(const std::string& text);
// "true", "TRUE" or "True", or a number equal to 1.
bool ToBool(const std::string& text);
// The text without any occurrence of the character.
std::string Remove(const std::string& text, char character);

}  // namespace TextConvert
