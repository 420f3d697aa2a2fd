// Where a command-line program finds the data set when no --data is given.
#ifndef KAVEL_PROGRAMS_PROGRAM_SUPPORT_DATA_DIR_H_
#define KAVEL_PROGRAMS_PROGRAM_SUPPORT_DATA_DIR_H_

#include <string>

// True when sDir holds "Data/Configure.xml".
bool HasDataDir(const std::string& sDir);

// The installed data set (PREFIX/share/kavel for a program in PREFIX/bin),
// else the nearest directory above the running executable (at most six
// levels up) that holds "Data", else ".". An installed program thus finds the
// installed data set, and one run from its build directory the data set the
// build made.
std::string DefaultDataDir();

#endif  // KAVEL_PROGRAMS_PROGRAM_SUPPORT_DATA_DIR_H_
