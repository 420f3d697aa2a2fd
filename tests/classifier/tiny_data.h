// Small hand-made data for the classification library's tests: a GBK table
// that knows a handful of characters, and a two-class model.
#ifndef KAVEL_TESTS_CLASSIFIER_TINY_DATA_H_
#define KAVEL_TESTS_CLASSIFIER_TINY_DATA_H_

#include <cstdio>
#include <string>

#include "common/test_files.h"

// A GBK table text in which only 中 D6D0, 文 CEC4, 猫 C3A8 and 狗 B9B7 have
// characters.
inline std::string TinyGbkTableText() {
  std::string s = "# test table\n";
  char sBuf[16];
  for (int nLead = 0x81; nLead <= 0xFE; ++nLead) {
    std::snprintf(sBuf, sizeof(sBuf), "%02X\t", nLead);
    s += sBuf;
    for (int nTrail = 0x40; nTrail <= 0xFE; ++nTrail) {
      if (nTrail == 0x7F) continue;
      const int nCode = nLead << 8 | nTrail;
      const unsigned v = nCode == 0xD6D0 ? 0x4E2D : nCode == 0xCEC4 ? 0x6587
                       : nCode == 0xC3A8 ? 0x732B : nCode == 0xB9B7 ? 0x72D7 : 0;
      std::snprintf(sBuf, sizeof(sBuf), nTrail == 0x40 ? "%X" : " %X", v);
      s += sBuf;
    }
    s += "\n";
  }
  return s;
}

// Two classes; "猫" weighs 1 for "cat", "狗" 1 for "dog"; every known
// feature adds 0.5 to "dog".
inline const char* TinyModelText() {
  return "# test model\n"
         "classes\tcat\tdog\n"
         "bias\t0 0\n"
         "feature-bias\t0 0.5\n"
         "猫\t0:1\n"
         "狗\t1:1\n";
}

// Writes the tiny data set into a directory.
inline void WriteTinyData(const std::string& sDir) {
  WriteAll(sDir + "/topics.model", TinyModelText());
  WriteAll(sDir + "/gbk.table", TinyGbkTableText());
}

#endif  // KAVEL_TESTS_CLASSIFIER_TINY_DATA_H_
