// The exported calls of Orbisk: each wraps one engine call and lets no
// exception out, answering its empty result instead.
#include "orbisk/orbisk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/last_error.h"
#include "engine/caller_text.h"
#include "engine/installed_data.h"
#include "engine/kavel.h"
#include "segment/engine_globals.h"

namespace {
// The empty result for failures and caught exceptions; it has static storage, so it stays valid
// for the life of the process.
const char kEmpty[] = "";

// False, with the last error message saying so, before OB_Init.
bool Started() {
  // The calls that need a running engine check this first.
  if (g_bActive) return true;
  SetLastErrorMessage("Orbisk is not started: OB_Init must succeed first");
  return false;
}

// After a file call gave nothing: the last error message names the file and
// why it cannot be read, when it cannot.
void NoteUnreadableFile(const char* sFilename) {
  if (sFilename == nullptr || sFilename[0] == 0) {
    SetLastErrorMessage("No file name given");
    return;
  }
  // The checks use the name that CallerFileName returns, and the message shows the same name.
  const std::string sName = CallerFileName(sFilename);
  struct stat info;
  // The checks run in order: existence, directory, read permission, then size. errno is read right
  // after the call that failed. A readable, non-empty file leaves the message unchanged.
  if (stat(sName.c_str(), &info) != 0) {
    SetLastErrorMessage("Cannot read " + sName + ": " + strerror(errno));
  } else if (S_ISDIR(info.st_mode)) {
    SetLastErrorMessage("Cannot read " + sName + ": is a directory");
  } else if (access(sName.c_str(), R_OK) != 0) {
    SetLastErrorMessage("Cannot read " + sName + ": " + strerror(errno));
  } else if (info.st_size == 0) {
    SetLastErrorMessage("Cannot read " + sName + ": is empty");
  }
}
}  // namespace

int OB_Init(const char* sInitDirPath, int encode, const char* sReserved) {
  try {
    std::string sDefault;
    // Any exception, whether from finding the data root or from the engine, becomes the failure
    // result 0.
    return KAVEL_Init(StartUpDataRoot(sInitDirPath, sDefault), encode, sReserved);
  } catch (...) {
    return 0;
  }
}

bool OB_Exit(void) {
  try {
    return KAVEL_Exit();
  } catch (...) {
    return false;
  }
}

const char* OB_GetNewWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  try {
    if (!Started()) return kEmpty;
    return KAVEL_GetNewWords(sLine, nMaxKeyLimit, bWeightOut);
  } catch (...) {
    return kEmpty;
  }
}

const char* OB_GetFileNewWords(const char* sFilename, int nMaxKeyLimit, bool bWeightOut) {
  try {
    if (!Started()) return kEmpty;
    const char* sResult = KAVEL_GetFileNewWords(sFilename, nMaxKeyLimit, bWeightOut);
    // An empty result can also mean the text has no new words, so the message is set only when the
    // file turns out to be unreadable.
    if (sResult == nullptr || sResult[0] == 0) NoteUnreadableFile(sFilename);
    return sResult;
  } catch (...) {
    return kEmpty;
  }
}

int OB_Batch_Start(void) {
  try {
    if (!Started()) return 0;
    return KAVEL_NWI_Start();
  } catch (...) {
    return 0;
  }
}

unsigned long OB_Batch_AddFile(const char* sFilename) {
  try {
    if (!Started()) return 0;
    const size_t nSize = KAVEL_NWI_AddFile(sFilename);
    // A size of 0 gets the same file check; (unsigned long)-1 is passed through without one.
    if (nSize == 0) NoteUnreadableFile(sFilename);
    return nSize;
  } catch (...) {
    return 0;
  }
}

unsigned long OB_Batch_AddMem(const char* sText) {
  try {
    if (!Started()) return 0;
    return KAVEL_NWI_AddMem(sText);
  } catch (...) {
    return 0;
  }
}

// Exceptions become 0, the same result as a call made before the engine is started.
int OB_Batch_Complete(void) {
  try {
    return KAVEL_NWI_Complete();
  } catch (...) {
    return 0;
  }
}

const char* OB_Batch_GetResult(bool bWeightOut) {
  try {
    return KAVEL_NWI_GetResult(bWeightOut);
  } catch (...) {
    return kEmpty;
  }
}

unsigned int OB_Result2UserDict(void) {
  try {
    if (!Started()) return 0;
    return KAVEL_NWI_Result2UserDict();
  } catch (...) {
    return 0;
  }
}

const char* OB_GetLastErrorMsg(void) {
  try {
    return KAVEL_GetLastErrorMsg();
  } catch (...) {
    return kEmpty;
  }
}
