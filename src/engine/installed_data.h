// Where an installed copy of the engine finds its data set.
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

#endif  // KAVEL_ENGINE_INSTALLED_DATA_H_
