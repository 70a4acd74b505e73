// CommandLine: the arguments, the program's folder.
#include "CommandLine.h"

#include <unistd.h>

#include <climits>

namespace CommandLine {

// Sorts the arguments into a request and a game name, and works out paths as plain text, keeping
// no state between calls. Absolute has to see the game's path before the process changes to
// ProgramFolder's result, since a relative path would then name another file; InsideFolder
// shortens it afterwards.
Options Parse(int argc, const char* const* argv) {
  Options o;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnd && (arg == "--help" || arg == "-h")) {
      o.request = Request::Help;
      return o;
    }
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      // The scan goes on after an error, so "-x --help" still ends as Help, and of several errors
      // the last is kept.
      o.request = Request::Wrong;
      o.error = "unknown option " + arg;
    } else if (!o.game.empty()) {
      o.request = Request::Wrong;
      o.error = "one game at a time";
    } else if (arg.empty()) {
      o.request = Request::Wrong;
      o.error = "an empty game name";
    } else {
      o.game = arg;
    }
  }
  return o;
}

const char* Usage() {
  return "usage: tavoro [GAME]\n"
         "Plays the Atari 7800 game in the file GAME (.a78, .bin or .rom, plain or\n"
         "zipped), with its own settings, key map, cheats and save slots. Without\n"
         "GAME it goes on with the game it played last, where it was left (unless\n"
         "\"Resume last game\" is off), or plays the default game.\n"
         "The program's files are the ones in its own folder.\n"
         "  -h, --help   this text\n";
}

std::string ProgramFolder(const char* argv0) {
  char link[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", link, sizeof link - 1);
  std::string program;
  if (n > 0) {
    // readlink writes no terminating zero; its count gives the length.
    program.assign(link, size_t(n));
  } else if (argv0 && std::string(argv0).find('/') != std::string::npos) {
    char cwd[PATH_MAX];
    program = Absolute(argv0, getcwd(cwd, sizeof cwd) ? cwd : "");
  }
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return std::string();
  // For "/tavoro" the slash is at 0, and substr would give the empty string that means unknown.
  return slash == 0 ? "/" : program.substr(0, slash);
}

std::string Absolute(const std::string& path, const std::string& folder) {
  if (path.empty() || path[0] == '/' || folder.empty()) return path;
  std::string rest = path;
  while (rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
  return folder.back() == '/' ? folder + rest : folder + "/" + rest;
}

std::string InsideFolder(const std::string& path, const std::string& folder) {
  if (folder.empty() || folder == "/") return path;
  // The closing slash keeps "/opt/ab/x" from counting as inside "/opt/a".
  const std::string prefix = folder + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return path;
  return "./" + path.substr(prefix.size());
}

}  // namespace CommandLine
