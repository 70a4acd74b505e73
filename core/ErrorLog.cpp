// ErrorLog keeps what the core reports, for tests and tools; the player never
// sees it. TextConvert reads numbers and flags as the text files give them.
#include "ErrorLog.h"

#include <cctype>
#include <cstdlib>

namespace ErrorLog {
namespace {
struct Log {
  std::string messages[kKept];  // a ring; the last report at (count - 1) % kKept
  std::string lastSource;
  uint32_t count = 0;
};
Log state;
const std::string kNone;
}  // namespace

void Report(const std::string& message, const std::string& source) {
  state.messages[state.count % kKept] = message;
  state.lastSource = source;
  ++state.count;
}

const std::string& Message(uint32_t back) {
  if (back >= kKept || back >= state.count) return kNone;
  return state.messages[(state.count - 1 - back) % kKept];
}
const std::string& LastMessage() { return Message(0); }
const std::string& LastSource() { return state.lastSource; }
uint32_t Count() { return state.count; }
void Clear() {
  for (std::string& message : state.messages) message.clear();
  state.lastSource.clear();
  state.count = 0;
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
