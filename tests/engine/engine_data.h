// Data directories for the engine tests: "<root>/Data" made of links to the
// files of the built data set, so that a test can leave files out, add its
// own configuration and save dictionaries without touching the real ones (a
// save replaces the link by a file).
#ifndef KAVEL_TESTS_ENGINE_ENGINE_DATA_H_
#define KAVEL_TESTS_ENGINE_ENGINE_DATA_H_

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string RealDataDir() {
  const char* sEnv = getenv("KAVEL_DATA_DIR");
  return sEnv != nullptr && sEnv[0] != 0 ? sEnv : KAVEL_DATA_DIR;
}

inline bool Exists(const std::string& sPath) {
  struct stat info;
  return stat(sPath.c_str(), &info) == 0;
}

// Links every file of the real data set into sData (and its "English"
// subdirectory) except "Configure.xml", the manifest (tests put their own
// files in place of the built ones) and those named in sOmit ("|name|"
// entries). False when the data set is not built.
inline bool LinkDataSet(const std::string& sData, const std::string& sOmit = "") {
  const std::string sReal = RealDataDir();
  if (!Exists(sReal + "/CoreDict.pdat")) return false;
  for (const char* sSub : {"", "/English"}) {
    const std::string sFrom = sReal + sSub;
    const std::string sTo = sData + sSub;
    mkdir(sTo.c_str(), 0755);
    DIR* pDir = opendir(sFrom.c_str());
    if (pDir == nullptr) return false;
    while (dirent* pEntry = readdir(pDir)) {
      const std::string sName = pEntry->d_name;
      if (sName == "." || sName == ".." || sName == "English" || sName == "Configure.xml" ||
          sName == "DataSet.manifest")
        continue;
      if (sOmit.find("|" + sName + "|") != std::string::npos) continue;
      if (symlink((sFrom + "/" + sName).c_str(), (sTo + "/" + sName).c_str()) != 0) {
        closedir(pDir);
        return false;
      }
    }
    closedir(pDir);
  }
  return true;
}

#endif  // KAVEL_TESTS_ENGINE_ENGINE_DATA_H_
