// FileRequester: a stand-in until the file requester is built; Open cancels
// at once.
#include "FileRequester.h"

namespace FileRequester {

int Open(Kind) { return kCancelled; }

}  // namespace FileRequester
