/*
 * Checks the four calls of the classification library as a C program that
 * uses it would, with the shipped model. Built for every platform the
 * library is built for (it also runs under a Windows emulator).
 *
 *   api_check <data dir> <fixture dir> <scratch dir>
 *
 * Prints one line per failed check and exits with the number of failures.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "classifier/kaveltc.h"

/* Every failed CHECK adds one; main returns this count as the exit status. */
static int g_nFailures = 0;
/* Set once from the third argument before any check runs. */
static char g_sScratch[512];

/* Prints the source line and the condition's text. The do-while makes the macro act as a single
   statement after an if. */
#define CHECK(cond, what)                                          \
  do {                                                             \
    if (!(cond)) {                                                 \
      printf("FAIL line %d: %s (%s)\n", __LINE__, what, #cond);    \
      ++g_nFailures;                                               \
    }                                                              \
  } while (0)

/* Rotates through four static buffers, so up to four returned paths can be in use at once, as when
   one call takes two Scratch names. A fifth call overwrites the oldest, and paths over 599 bytes
   are cut short. */
static const char* Scratch(const char* sName) {
  static char s[4][600];
  static int k = 0;
  k = (k + 1) % 4;
  snprintf(s[k], sizeof(s[k]), "%s/%s", g_sScratch, sName);
  return s[k];
}

/* Returns 1 only when every byte was written and fclose succeeded, since buffered data may fail to
   reach the file only at close. */
static int WriteFile(const char* sPath, const char* sText, size_t nLen) {
  FILE* p = fopen(sPath, "wb");
  int bOk;
  if (p == NULL) return 0;
  bOk = fwrite(sText, 1, nLen, p) == nLen;
  return fclose(p) == 0 && bOk;
}

/* Reads up to nSize - 1 bytes; returns the length, -1 when unreadable. */
static long ReadFile(const char* sPath, char* sOut, size_t nSize) {
  /* nSize must be at least 1. Only the first nSize - 1 bytes are read, so a longer file is
     silently cut and the length looks smaller. */
  FILE* p = fopen(sPath, "rb");
  size_t n;
  if (p == NULL) return -1;
  n = fread(sOut, 1, nSize - 1, p);
  sOut[n] = 0;
  fclose(p);
  return (long)n;
}

/* Counts '\n' only, so a final line without one is not counted. */
static int CountLines(const char* s) {
  int n = 0;
  for (; *s; ++s) n += *s == '\n';
  return n;
}

/* The class of line k (0-based) of a result text, "" for a blank line. */
static void ClassOfLine(const char* s, int k, char* sOut, size_t nSize) {
  size_t n = 0;
  for (; k > 0 && *s; ++s) k -= *s == '\n';
  while (s[n] && s[n] != '\t' && s[n] != '\n' && s[n] != '\r') ++n;
  if (n >= nSize) n = nSize - 1;
  memcpy(sOut, s, n);
  sOut[n] = 0;
}

static int Contains(const char* s, const char* sPart) { return strstr(s, sPart) != NULL; }

/* Must run first, while the library has not yet been started. */
static void CheckBeforeStart(const char* sData) {
  CHECK(KAVELTC_FileProcess(Scratch("none.txt"), Scratch("none_result.txt"), 1) == -1,
        "classifying before start fails");
  CHECK(Contains(KAVELTC_GetLastErrorMsg(), "KAVELTC_Init"), "message names the missing start");
  /* Encoding 1 is UTF-8 and 0 is GBK, as the later starts use them. */
  CHECK(KAVELTC_Init(Scratch("no-such-dir"), 1) == 0, "a directory without model is refused");
  CHECK(Contains(KAVELTC_GetLastErrorMsg(), "Cannot open file"), "message of a missing model");
  CHECK(KAVELTC_Init(sData, 7) == 0, "an unknown encoding is refused");
  CHECK(Contains(KAVELTC_GetLastErrorMsg(), "encoding"), "message of a bad encoding");
  KAVELTC_Exit(); /* harmless when not started */
}

static void CheckUtf8(const char* sData) {
  /* A byte-order mark, a blank line, a "\r\n" ending and a last line without a line end: four
     documents in all. */
  static const char kTitles[] =
      "\xEF\xBB\xBF" "梅西梅开二度 阿根廷两球战胜墨西哥\n"
      "\n"
      "小区电梯突然坠落 三名居民受伤送医\r\n"
      "多地楼市限购松绑 新房成交面积环比上涨";
  /* Static, so the 64 KiB buffer stays off the stack. */
  static char sOut[1 << 16];
  char sClass[64];
  CHECK(KAVELTC_Init(sData, 1) == 1, "UTF-8 start");
  CHECK(KAVELTC_Init(sData, 1) == 1, "a second start succeeds");
  /* sizeof - 1 leaves out the string's terminator. */
  CHECK(WriteFile(Scratch("u.txt"), kTitles, sizeof(kTitles) - 1), "fixture written");
  CHECK(KAVELTC_FileProcess(Scratch("u.txt"), Scratch("u_result.txt"), 1) == 4, "four lines");
  CHECK(ReadFile(Scratch("u_result.txt"), sOut, sizeof(sOut)) > 0, "result readable");
  CHECK(CountLines(sOut) == 4, "one result line per input line");
  ClassOfLine(sOut, 0, sClass, sizeof(sClass));
  CHECK(strcmp(sClass, "sports") == 0, "sports title");
  ClassOfLine(sOut, 1, sClass, sizeof(sClass));
  CHECK(sClass[0] == 0, "blank line gives an empty line");
  ClassOfLine(sOut, 2, sClass, sizeof(sClass));
  CHECK(strcmp(sClass, "society") == 0, "society title");
  ClassOfLine(sOut, 3, sClass, sizeof(sClass));
  CHECK(strcmp(sClass, "realty") == 0, "realty title without final line end");
  CHECK(KAVELTC_Init(Scratch("no-such-dir"), 1) == 0, "a failed restart is reported");
  /* Mode 0 treats the whole file as one document. It still succeeds because the model started
     above stays in place. */
  CHECK(KAVELTC_FileProcess(Scratch("u.txt"), Scratch("u_whole.txt"), 0) == 1,
        "the running model stays after a failed restart");
  CHECK(ReadFile(Scratch("u_whole.txt"), sOut, sizeof(sOut)) > 0 && CountLines(sOut) == 1,
        "one line for the whole file");
  /* Only modes 0 and 1 are accepted. */
  CHECK(KAVELTC_FileProcess(Scratch("u.txt"), Scratch("u_bad.txt"), 2) == -1, "unknown mode");
}

/* Classifies the GBK fixture titles and compares each line's class with the same line of
   titles.expected. That file's line count is the expected document count. */
static void CheckGbk(const char* sData, const char* sFixtures) {
  static char sOut[1 << 16], sExpected[4096];
  char sIn[600], sResult[700], sClass[64], sWant[64];
  int k, nLines;
  snprintf(sIn, sizeof(sIn), "%s/titles.gbk.txt", sFixtures);
  snprintf(sResult, sizeof(sResult), "%s", Scratch("gbk_result.txt"));
  /* Encoding 0 restarts the library for GBK input. */
  CHECK(KAVELTC_Init(sData, 0) == 1, "GBK start replaces the UTF-8 one");
  snprintf(sExpected, sizeof(sExpected), "%s/titles.expected", sFixtures);
  /* The buffer holds the path first and then the file's text. fopen has taken the path before
     fread overwrites it. */
  CHECK(ReadFile(sExpected, sExpected, sizeof(sExpected)) > 0, "expected classes readable");
  nLines = CountLines(sExpected);
  CHECK(KAVELTC_FileProcess(sIn, sResult, 1) == nLines, "one document per GBK line");
  CHECK(ReadFile(sResult, sOut, sizeof(sOut)) > 0, "GBK result readable");
  for (k = 0; k < nLines; ++k) {
    ClassOfLine(sOut, k, sClass, sizeof(sClass));
    ClassOfLine(sExpected, k, sWant, sizeof(sWant));
    CHECK(strcmp(sClass, sWant) == 0, "GBK title classified");
  }
}

/* Relies on the UTF-8 start from CheckUtf8, because kLine is UTF-8. main therefore runs this
   before CheckGbk restarts in GBK. */
static void CheckEmptyAndHuge(void) {
  static char sOut[1 << 16];
  static const char kLine[] = "梅西梅开二度 阿根廷两球战胜墨西哥\n";
  const int nCopies = 100000;
  FILE* p;
  int k;
  CHECK(WriteFile(Scratch("empty.txt"), "", 0), "empty file written");
  CHECK(KAVELTC_FileProcess(Scratch("empty.txt"), Scratch("e1.txt"), 1) == 0, "no lines");
  CHECK(ReadFile(Scratch("e1.txt"), sOut, sizeof(sOut)) == 0, "empty result for no lines");
  /* In whole-file mode an empty file is still one document. */
  CHECK(KAVELTC_FileProcess(Scratch("empty.txt"), Scratch("e0.txt"), 0) == 1, "empty document");
  CHECK(ReadFile(Scratch("e0.txt"), sOut, sizeof(sOut)) == 1 && sOut[0] == '\n',
        "empty document gives an empty line");
  p = fopen(Scratch("huge.txt"), "wb");
  CHECK(p != NULL, "huge file opened");
  if (p == NULL) return;
  for (k = 0; k < nCopies; ++k) fputs(kLine, p);
  fclose(p);
  /* 100000 copies of one line, classified as separate documents and then as a single document. */
  CHECK(KAVELTC_FileProcess(Scratch("huge.txt"), Scratch("h1.txt"), 1) == nCopies, "huge, lines");
  CHECK(KAVELTC_FileProcess(Scratch("huge.txt"), Scratch("h0.txt"), 0) == 1, "huge, one document");
  /* Only the first part of the result fits in sOut, which is enough for the class of the first
     line. */
  CHECK(ReadFile(Scratch("h0.txt"), sOut, sizeof(sOut)) > 0 && strncmp(sOut, "sports\t", 7) == 0,
        "huge document classified");
}

/* Uses empty.txt, which CheckEmptyAndHuge writes, so it must run after that function. */
static void CheckFailures(void) {
  static char sOut[256];
  CHECK(WriteFile(Scratch("kept.txt"), "old\n", 4), "old result written");
  CHECK(KAVELTC_FileProcess(Scratch("missing.txt"), Scratch("kept.txt"), 1) == -1, "missing input");
  CHECK(Contains(KAVELTC_GetLastErrorMsg(), "Cannot open file"), "message of a missing input");
  CHECK(ReadFile(Scratch("kept.txt"), sOut, sizeof(sOut)) == 4 && strcmp(sOut, "old\n") == 0,
        "failed call leaves the old result");
  /* The directory no-dir is never created, so the result cannot be written. */
  CHECK(KAVELTC_FileProcess(Scratch("empty.txt"), Scratch("no-dir/r.txt"), 1) == -1,
        "unwritable result");
  CHECK(Contains(KAVELTC_GetLastErrorMsg(), "Cannot write file"), "message of a bad result");
  CHECK(KAVELTC_FileProcess(NULL, Scratch("r.txt"), 1) == -1, "null input name");
  CHECK(KAVELTC_FileProcess(Scratch("empty.txt"), NULL, 1) == -1, "null result name");
  /* After Exit, classifying fails; the second Exit checks that stopping twice does no harm. */
  KAVELTC_Exit();
  CHECK(KAVELTC_FileProcess(Scratch("empty.txt"), Scratch("r.txt"), 1) == -1, "after exit");
  KAVELTC_Exit();
}

int main(int argc, char** argv) {
  /* Exit status 2 marks wrong usage, apart from the failure count. */
  if (argc < 4) {
    printf("Usage: %s DATA_DIR FIXTURE_DIR SCRATCH_DIR\n", argv[0]);
    return 2;
  }
  /* Keeps at most 511 bytes of the scratch path. */
  snprintf(g_sScratch, sizeof(g_sScratch), "%s", argv[3]);
  CheckBeforeStart(argv[1]);
  CheckUtf8(argv[1]);
  CheckEmptyAndHuge();
  CheckGbk(argv[1], argv[2]);
  CheckFailures();
  printf("%d failure(s)\n", g_nFailures);
  return g_nFailures;
}
