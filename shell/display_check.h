#pragma once

#include <string>

namespace cuiling {

// Whether the windowing system that Qt is about to use can be reached. Qt itself aborts (with
// a core file and advice to reinstall) when it cannot, so the game asks first. Returns an
// empty string when a display is there, otherwise the one line to print before leaving.
std::string missingDisplayMessage(int argc, char* argv[]);

} // namespace cuiling
