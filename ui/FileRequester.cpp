// FileRequester: not built yet; Open cancels at once.
#include "FileRequester.h"

namespace FileRequester {

int Open(Kind) { return kCancelled; }

}  // namespace FileRequester
