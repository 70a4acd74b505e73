// Placeholder until the cartridge module is built: nothing ever loads.
#include "Cartridge.h"

namespace Cartridge {
namespace {
Record record;
}
bool Load(const std::string&) { return false; }
bool LoadBuffer(const uint8_t*, uint32_t) { return false; }
bool Parse(const uint8_t*, uint32_t) { return false; }
bool IsLoaded() { return record.image != nullptr; }
void Release() {}
void Store() {}
void StoreBank(uint8_t) {}
void Write(uint16_t, uint8_t) {}
const Record& Info() { return record; }
void SetTitle(const std::string& title) { record.title = title; }
void SetType(uint8_t type) { record.type = type; }
void SetPokey(bool hasPokey) { record.hasPokey = hasPokey; }
void SetControllers(uint8_t c1, uint8_t c2) { record.controller1 = c1; record.controller2 = c2; }
void SetTvStandard(uint8_t tv) { record.tvStandard = tv; }
void SetFlags(uint32_t flags) { record.flags = flags; }
}  // namespace Cartridge
