// The exported calls of Orbisk: each wraps one engine call and lets no
// exception out, answering its empty result instead.
#include "orbisk/orbisk.h"

#include <string>

#include "engine/installed_data.h"
#include "engine/kavel.h"

namespace {
const char kEmpty[] = "";
}  // namespace

int OB_Init(const char* sInitDirPath, int encode, const char* sReserved) {
  try {
    std::string sDefault;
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
    return KAVEL_GetNewWords(sLine, nMaxKeyLimit, bWeightOut);
  } catch (...) {
    return kEmpty;
  }
}

const char* OB_GetFileNewWords(const char* sFilename, int nMaxKeyLimit, bool bWeightOut) {
  try {
    return KAVEL_GetFileNewWords(sFilename, nMaxKeyLimit, bWeightOut);
  } catch (...) {
    return kEmpty;
  }
}

int OB_Batch_Start(void) {
  try {
    return KAVEL_NWI_Start();
  } catch (...) {
    return 0;
  }
}

unsigned long OB_Batch_AddFile(const char* sFilename) {
  try {
    return KAVEL_NWI_AddFile(sFilename);
  } catch (...) {
    return 0;
  }
}

unsigned long OB_Batch_AddMem(const char* sText) {
  try {
    return KAVEL_NWI_AddMem(sText);
  } catch (...) {
    return 0;
  }
}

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
