// HostSettings: the record itself.
#include "HostSettings.h"

#include <cstring>

namespace HostSettings {
namespace {
Record record;
}

Record& Get() { return record; }

void Clear() { std::memset(&record, 0, sizeof record); }

}  // namespace HostSettings
