// The application: takes the command line, opens the data folder and the preference store,
// and runs the engine loop until it is told to stop.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit codes: 0 fine, 1 a runtime failure (data folder, preference file), 2 a bad command line.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
