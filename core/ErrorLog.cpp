#include "ErrorLog.h"

#include <cctype>
#include <cstdlib>

namespace ErrorLog {
namespace {
std::string lastMessage;
std::string lastSource;
uint32_t count = 0;
}  // namespace

void Report(const std::string& message, const std::string& source) {
  lastMessage = message;
  lastSource = source;
  ++count;
}

const std::string& LastMessage() { return lastMessage; }
const std::string& LastSource() { return lastSource; }
uint32_t Count() { return count; }
void Clear() {
  lastMessage.clear();
  lastSource.clear();
  count = 0;
}

}  // namespace ErrorLog

namespace TextConvert {

uint32_t ToUint(const std::string& text) {
  // As atoi: leading blanks, an optional sign, digits up to the first other
  // character; computed in 32-bit unsigned so that no overflow is undefined.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    ++i;
  }
  return negative ? 0u - value : value;
}

uint8_t ToByte(const std::string& text) { return static_cast<uint8_t>(ToUint(text) & 0xFF); }

bool ToBool(const std::string& text) {
  if (text == "true" || text == "TRUE" || text == "True") return true;
  return ToUint(text) == 1;
}

std::string Remove(const std::string& text, char character) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != character) result.push_back(c);
  return result;
}

}  // namespace TextConvert
