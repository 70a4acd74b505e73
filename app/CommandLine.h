// CommandLine: what the program is started with, and where its own files
// are. "tavoro [GAME]" plays GAME (taken from the folder the program was
// started in), "tavoro --help" prints the usage. The program's files
// (help.txt, graphics/, tavoro.dat, the per-game folders) are beside the
// program, so it works in its own folder whichever folder it is started from.
#pragma once
#include <string>

namespace CommandLine {

enum class Request { Play, Help, Wrong };

struct Options {
  Request request = Request::Play;
  std::string game;   // as given; empty: the default game
  std::string error;  // for Wrong: what was wrong
};

Options Parse(int argc, const char* const* argv);
// The usage text, for standard output (--help) or standard error.
const char* Usage();

// The folder the running program is in, without a trailing "/": from the
// system's link to the program, else from how it was called (argv0); empty
// when neither says.
std::string ProgramFolder(const char* argv0);
// path taken from folder when it is relative.
std::string Absolute(const std::string& path, const std::string& folder);
// An absolute path inside folder as "./REST" (the form the requesters show
// the home directory in); any other path as it is.
std::string InsideFolder(const std::string& path, const std::string& folder);

}  // namespace CommandLine
