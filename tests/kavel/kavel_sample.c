/* A C program using the Kavel library as a user would: words with their tags
 * and offsets, keywords, a text of lines, errors. Usage: kavel_sample
 * <directory holding Data> ("": the data set installed with the library).
 * Exits 0 when every check holds, 1 otherwise, naming the failed check. */
#include <stdio.h>
#include <string.h>

#include <kavel/kavel.h>

static const char kText[] = "市民王小明说，今天天气很好。";

static int Check(int bOk, const char* sWhat) {
  if (!bOk) fprintf(stderr, "failed: %s (%s)\n", sWhat, KV_GetLastError());
  return bOk ? 0 : 1;
}

int main(int argc, char** argv) {
  int nFailed = 0;
  size_t nCount = 7, k, nCovered = 0, nLength = 0;
  KV_Word* pWords;
  char* sResult;
  if (argc < 2) {
    fprintf(stderr, "usage: %s <directory holding Data>\n", argv[0]);
    return 2;
  }
  nFailed += Check(KV_Segment(kText, strlen(kText), 1, &nCount) == NULL && nCount == 0,
                   "no words before init");
  nFailed += Check(strstr(KV_GetLastError(), "not started") != NULL, "message before init");
  nFailed += Check(KV_Init(argv[1], 7) == 0, "unknown encoding refused");
  nFailed += Check(KV_Init(argv[1], KV_UTF8) == 1, "init");
  pWords = KV_Segment(kText, strlen(kText), 1, &nCount);
  nFailed += Check(pWords != NULL && nCount > 3, "words");
  for (k = 0; pWords != NULL && k < nCount; ++k) {
    printf("%.*s/%s ", pWords[k].length, kText + pWords[k].start, pWords[k].tag);
    nFailed += Check(pWords[k].start == (int)nCovered, "words cover the text in order");
    nCovered += (size_t)pWords[k].length;
    if (strncmp(kText + pWords[k].start, "王小明", (size_t)pWords[k].length) == 0)
      nFailed += Check(pWords[k].type == 2 && strcmp(pWords[k].tag, "nr") == 0, "person name");
  }
  printf("\n");
  nFailed += Check(nCovered == strlen(kText), "words cover the whole text");
  KV_Free(pWords);
  /* The same words counted in characters: 市民王小明说，今天天气很好。 has 14. */
  pWords = KV_SegmentChars(kText, strlen(kText), 1, &nCount);
  nFailed += Check(pWords != NULL && nCount > 3, "words in characters");
  for (k = 0, nCovered = 0; pWords != NULL && k < nCount; ++k) {
    nFailed += Check(pWords[k].start == (int)nCovered, "character words cover the text in order");
    nCovered += (size_t)pWords[k].length;
  }
  nFailed += Check(nCovered == 14, "character words cover the whole text");
  {
    /* Many texts in one call: the text's words as above, none for the empty
     * text, one for "a". */
    const char* vecTexts[3] = {kText, "", "a"};
    const size_t vecLengths[3] = {strlen(kText), 0, 1};
    size_t vecCounts[3] = {7, 7, 7}, nTotal = 0;
    KV_Word* pBatch = KV_SegmentCharsOfTexts(vecTexts, vecLengths, 3, 1, vecCounts, &nTotal);
    nFailed += Check(pBatch != NULL && vecCounts[0] == nCount && vecCounts[1] == 0 &&
                     vecCounts[2] == 1 && nTotal == nCount + 1, "words of many texts");
    nFailed += Check(pBatch != NULL && pWords != NULL &&
                     memcmp(pBatch, pWords, nCount * sizeof(KV_Word)) == 0 &&
                     pBatch[nCount].start == 0 && pBatch[nCount].length == 1,
                     "words of many texts as of each text");
    KV_Free(pBatch);
    nFailed += Check(KV_SegmentCharsOfTexts(NULL, vecLengths, 3, 0, vecCounts, &nTotal) == NULL,
                     "null text list refused");
  }
  KV_Free(pWords);
  sResult = KV_Keywords(kText, strlen(kText), 3);
  nFailed += Check(sResult != NULL && sResult[0] == '[', "keywords as JSON");
  KV_Free(sResult);
  sResult = KV_SegmentLines("a\n\xE4\xBB\x8A\xE5\xA4\xA9\n", 8, KV_LINES_TAG, 1, &nLength);
  /* "a/TAG \n今天/TAG \n" */
  nFailed += Check(sResult != NULL && nLength == strlen(sResult) && strncmp(sResult, "a/", 2) == 0 &&
                   strstr(sResult, " \n\xE4\xBB\x8A\xE5\xA4\xA9/") != NULL &&
                   strcmp(sResult + nLength - 2, " \n") == 0, "lines");
  if (sResult != NULL) printf("%s", sResult);
  KV_Free(sResult);
  nFailed += Check(KV_Segment(NULL, 3, 0, &nCount) == NULL, "null text refused");
  nFailed += Check(KV_AddWord("", NULL) == 0, "empty user word refused");
  nFailed += Check(KV_LoadUserWords("/nonexistent/words.txt") == -1, "missing user-word file");
  KV_Exit();
  return nFailed == 0 ? 0 : 1;
}
