/* A C program using Orbisk as a user would: new words of a text and a batch.
 * Usage: orbisk_sample <directory holding Data>. Exits 0 when every check
 * holds, 1 otherwise, naming the failed check. */
#include <stdio.h>
#include <string.h>

#include <orbisk.h>

static const char kText[] =
    "智能手机厂商纷纷推出折叠屏手机，折叠屏手机的销量翻了一番。分析人士认为，折叠屏手机的价格偏高，"
    "但是折叠屏手机将走进更多家庭。厂商表示，明年将推出更便宜的折叠屏手机。";

static int Check(int bOk, const char* sWhat) {
  if (!bOk) fprintf(stderr, "failed: %s\n", sWhat);
  return bOk ? 0 : 1;
}

int main(int argc, char** argv) {
  int nFailed = 0;
  if (argc < 2) {
    fprintf(stderr, "usage: %s <directory holding Data>\n", argv[0]);
    return 2;
  }
  nFailed += Check(strcmp(OB_GetNewWords(kText, 5, false), "") == 0, "empty result before init");
  nFailed += Check(OB_Batch_Start() == 0, "no batch before init");
  nFailed += Check(OB_Init(argv[1], 1, NULL) == 1, "init");
  nFailed += Check(OB_Init(argv[1], 1, NULL) == 1, "second init");
  const char* sWords = OB_GetNewWords(kText, 5, false);
  printf("%s\n", sWords);
  nFailed += Check(strstr(sWords, "折叠屏手机/n_new/") == sWords, "new word of the text");
  nFailed += Check(OB_Batch_Start() == 1, "batch start");
  nFailed += Check(OB_Batch_AddMem(kText) == strlen(kText) * 2 / 3, "batch text length (GBK bytes)");
  nFailed += Check(OB_Batch_Complete() == 1, "batch complete");
  nFailed += Check(strstr(OB_Batch_GetResult(true), "\"word\"") != NULL, "batch result as JSON");
  nFailed += Check(OB_Exit(), "exit");
  nFailed += Check(!OB_Exit(), "second exit");
  nFailed += Check(strcmp(OB_GetNewWords(kText, 5, false), "") == 0, "empty result after exit");
  return nFailed == 0 ? 0 : 1;
}
