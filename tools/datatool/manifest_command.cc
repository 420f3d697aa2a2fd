// manifest: records the size and checksum of the built data files, which
// start-up compares with the files it loads.
#include <string>
#include <vector>

#include "base/data_manifest.h"
#include "command.h"

namespace {

int Manifest(const std::vector<std::string>& args) {
  if (args.size() < 2) return DataCommandFail("usage: manifest <data dir> <file>...");
  std::string sDir = args[0];
  while (sDir.size() > 1 && sDir.back() == '/') sDir.pop_back();
  std::vector<std::string> vecFiles;
  for (size_t k = 1; k < args.size(); ++k) {
    std::string sName = args[k];
    // Files are named relative to the data directory or by a path inside it.
    if (sName.compare(0, sDir.size() + 1, sDir + "/") == 0) sName = sName.substr(sDir.size() + 1);
    if (sName.empty() || sName[0] == '/') return DataCommandFail(args[k] + " is not in " + sDir);
    vecFiles.push_back(sName);
  }
  std::string sError;
  if (!WriteManifest(sDir, vecFiles, &sError)) return DataCommandFail(sError);
  return 0;
}

DataCommandRegistrar g_manifest({"manifest", "<data dir> <file>...",
                                 "write the data set's manifest (size and checksum of each file)",
                                 Manifest});

}  // namespace
