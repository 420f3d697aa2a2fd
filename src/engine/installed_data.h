// Where the engine finds its data set: an installed copy, the checks of a
// start-up's arguments.
#ifndef KAVEL_ENGINE_INSTALLED_DATA_H_
#define KAVEL_ENGINE_INSTALLED_DATA_H_

#include <string>

// The directory holding the installed data set: "<dir>/../share/kavel",
// where <dir> is the folder of the library or program that carries the
// engine, when it holds "Data/Configure.xml"; otherwise empty. The tree thus
// works under any prefix and after a move.
std::string InstalledDataRoot();

// The data directory of a start-up: sInitDirPath when given; otherwise the
// working directory when it holds "Data/Configure.xml", else the installed
// data set, else null (the working directory, whose missing data start-up
// then reports). The returned pointer is sInitDirPath or sStore's text.
const char* StartUpDataRoot(const char* sInitDirPath, std::string& sStore);

// Checks what a start-up is given before anything is loaded: an encoding code
// from -1 to 4, and a data directory "Data" below sInitDirPath (null or
// empty: the working directory) that exists and is a directory. False, with
// the last error message naming the value or the directory and the reason,
// otherwise.
bool CheckStartArguments(const char* sInitDirPath, int nEncoding);

#endif  // KAVEL_ENGINE_INSTALLED_DATA_H_
