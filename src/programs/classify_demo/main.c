/*
 * classify-demo: runs one text file (GBK, one document per line) through
 * the classification library and writes its result next to the input, as
 * the input's name followed by "_result.txt".
 *
 *   classify-demo <data path of the library> <input file>
 *
 * Exit status 0 on success, -1 when the arguments are missing, the library
 * does not start, or the file cannot be classified.
 */
#include <stdio.h>
#include <string.h>

#include "classifier/kaveltc.h"

/* Ends with status -1 when standard output could not be written. */
static int Flushed(int nStatus) {
  if (fflush(stdout) != 0 || ferror(stdout)) return -1;
  return nStatus;
}

int main(int argc, char* argv[]) {
  char sResult[1024];
  int n;
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("Usage: %s [Data_Path] [input_filename]\n", argv[0]);
    printf("Classifies each line of a GBK file into news topics and writes the result\n"
           "to input_filename_result.txt.\n");
    return Flushed(0);
  }
  if (argc != 3) {
    fprintf(stderr, "classify-demo: %s\n",
            argc < 3 ? "needs the data path and the input file" : "takes two arguments only");
    printf("Usage: %s [Data_Path] [input_filename]\n", argc > 0 ? argv[0] : "classify-demo");
    Flushed(0);
    return -1;
  }
  if (!KAVELTC_Init(argv[1], KAVELTC_ENCODING_GBK)) {
    printf("TORVANE-TC INIT FAILED! Error message=%s\n", KAVELTC_GetLastErrorMsg());
    Flushed(0);
    return -1;
  }
  printf("TORVANE-TC INIT success!\n");
  n = snprintf(sResult, sizeof(sResult), "%s_result.txt", argv[2]);
  if (n < 0 || n >= (int)sizeof(sResult)) {
    printf("Input file name too long: the result name must stay below %d bytes\n",
           (int)sizeof(sResult));
    KAVELTC_Exit();
    Flushed(0);
    return -1;
  }
  if (KAVELTC_FileProcess(argv[2], sResult, KAVELTC_MODE_LINES) < 0) {
    printf("TORVANE-TC PROCESS FAILED! Error message=%s\n", KAVELTC_GetLastErrorMsg());
    KAVELTC_Exit();
    Flushed(0);
    return -1;
  }
  KAVELTC_Exit();
  return Flushed(0);
}
