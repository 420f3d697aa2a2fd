// Checks start-up makes before it loads the data set (engine internal).
#ifndef KAVEL_ENGINE_START_CHECKS_H_
#define KAVEL_ENGINE_START_CHECKS_H_

#include <string>

// What is wrong with the text of "Configure.xml": an item of the engine, or
// the "Configure" root, opened and never closed (a file cut short or edited
// by hand). Empty when the text is sound.
std::string ConfigurationProblem(const std::string& sText);

// Removes the temporary files that saves in sDir leave behind when their
// process dies mid-write ("<name>.tmp<pid>-<n>", "<name>.saving<pid>" and
// the import echoes of the former) whose process is gone. Files of a process
// still running are left alone.
void RemoveStaleTemporaryFiles(const std::string& sDir);

#endif  // KAVEL_ENGINE_START_CHECKS_H_
