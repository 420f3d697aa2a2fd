// kavel-data: compiles the data set's text tables into binary data files and
// turns binary files back into text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

// A function-local static is built on its first call, so code that runs during the static
// initialisation of other files can use the list before main starts.
std::vector<DataCommand>& DataCommands() {
  static std::vector<DataCommand> commands;
  return commands;
}

int DataCommandFail(const std::string& sMessage) {
  fprintf(stderr, "kavel-data: %s\n", sMessage.c_str());
  return 1;
}

static void PrintUsage(FILE* fp) {
  // The sort works on a copy, so the order that main's lookup walks is left as it is.
  std::vector<DataCommand> commands = DataCommands();
  std::sort(commands.begin(), commands.end(),
            [](const DataCommand& a, const DataCommand& b) { return strcmp(a.name, b.name) < 0; });
  fprintf(fp, "usage: kavel-data <command> [arguments]\n\ncommands:\n");
  for (const DataCommand& c : commands) {
    fprintf(fp, "  %s %s\n      %s\n", c.name, c.usage, c.help);
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "kavel-data: no command given\n\n");
    PrintUsage(stderr);
    return 2;
  }
  if (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) {
    PrintUsage(stdout);
    // Help exits 0 only when stdout flushes without error, so a failed write of the usage text
    // still gives status 1.
    return fflush(stdout) == 0 ? 0 : 1;
  }
  for (const DataCommand& c : DataCommands()) {
    if (strcmp(c.name, argv[1]) == 0) {
      // Only the words after the command name become the command's arguments.
      return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  fprintf(stderr, "kavel-data: unknown command '%s'\n\n", argv[1]);
  PrintUsage(stderr);
  // Status 2 marks a usage mistake, apart from the 1 that DataCommandFail returns.
  return 2;
}
