/*
 * Orbisk: new words of Chinese texts, files and batches.
 *
 * New words are terms that the dictionaries do not know but that the texts
 * use as units (pairs and runs of words that recur together in varied
 * contexts). Results list them with their tag, weight and count.
 *
 * Texts, file names and results are in the encoding chosen at OB_Init:
 * 0 GBK, 1 UTF-8, 2 BIG5, 3 and 4 further table-driven encodings, -1
 * recognised per text; OB_Init refuses any other code. Returned strings belong to the library and stay valid
 * while at least the next 10,000 results are handed out; never free them.
 *
 * Result strings: entries "word/tag/weight/count#" in rank order, or, with
 * bWeightOut, a JSON array of objects with the members "word", "pos",
 * "weight" and "freq" (texts escaped as Unicode).
 *
 * Calling order: OB_Init; then OB_GetNewWords and OB_GetFileNewWords from any
 * number of threads, or one batch (OB_Batch_Start, any number of
 * OB_Batch_AddFile and OB_Batch_AddMem, OB_Batch_Complete,
 * OB_Batch_GetResult, optionally OB_Result2UserDict) from one thread at a
 * time; finally OB_Exit. Before OB_Init and after OB_Exit every call returns
 * its empty result (0 or an empty string) without doing anything.
 */
#ifndef ORBISK_H_
#define ORBISK_H_

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OB_API __attribute__((visibility("default")))

/* Starts the engine over the directory "Data" below sInitDirPath (null or
 * empty: the working directory when it holds "Data", else the data set
 * installed with the library, PREFIX/share/kavel). 1 when the engine is
 * active (also when it already was), 0 on failure; OB_GetLastErrorMsg then
 * tells why. sReserved is not used. */
OB_API int OB_Init(const char* sInitDirPath, int encode, const char* sReserved);

/* Stops the engine; false when it was not started. */
OB_API bool OB_Exit(void);

/* New words of a text, at most nMaxKeyLimit (-1: every word above the
 * weight cut). */
OB_API const char* OB_GetNewWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut);

/* New words of the content of a file, read line by line. Empty when the file
 * cannot be opened. */
OB_API const char* OB_GetFileNewWords(const char* sFilename, int nMaxKeyLimit, bool bWeightOut);

/* Begins a new batch (the process has one). 1; 0 when not started. */
OB_API int OB_Batch_Start(void);

/* Adds a file to the batch: its size in bytes; 0 when it cannot be read;
 * (unsigned long)-1 when a line of it scans to nothing (the lines before stay
 * added). */
OB_API unsigned long OB_Batch_AddFile(const char* sFilename);

/* Adds a text to the batch: its length in bytes (1 for English text); 0 when
 * nothing was scanned; (unsigned long)-1 once the batch holds 30,000,000
 * words. */
OB_API unsigned long OB_Batch_AddMem(const char* sText);

/* Ends the adding phase. 1; 0 when not started. Texts may still be added
 * afterwards; they join the same batch. */
OB_API int OB_Batch_Complete(void);

/* The batch's new words; an empty string when there is none. Each request
 * scores again, going on from the scores the previous one left. */
OB_API const char* OB_Batch_GetResult(bool bWeightOut);

/* Adds every new word of the batch to the user dictionary as the word, a
 * blank and its tag, saves "UserDict.pdat" in the data directory and returns
 * the number of words added. Words holding a blank are left out. When the
 * save fails the result is 0 and OB_GetLastErrorMsg says which file could not
 * be saved; the words stay in the user dictionary in memory, in use by this
 * process, and a later call saves them again. */
OB_API unsigned int OB_Result2UserDict(void);

/* The text of the last failure: of OB_Init (the data directory, encoding or
 * file that failed and why), of any call made before OB_Init succeeded, of
 * OB_GetFileNewWords and OB_Batch_AddFile for a file that cannot be read (no
 * such file, a directory, unreadable, empty), or the file a failed
 * OB_Result2UserDict could not save. A successful call leaves the
 * text as it was. */
OB_API const char* OB_GetLastErrorMsg(void);

#ifdef __cplusplus
}
#endif

#endif /* ORBISK_H_ */
