/*
 * KAVEL-TC: news-topic classification of Chinese text, C interface.
 *
 * The library sorts documents into the topics of its model (the shipped
 * model knows ten: finance, realty, stocks, education, science, society,
 * politics, sports, game, entertainment). It is independent of the other
 * libraries of this system.
 *
 *   if (!KAVELTC_Init("/usr/share/kavel/kavel-tc", KAVELTC_ENCODING_UTF8)) {
 *     fprintf(stderr, "%s\n", KAVELTC_GetLastErrorMsg());
 *   }
 *   KAVELTC_FileProcess("titles.txt", "titles.txt_result.txt", KAVELTC_MODE_LINES);
 *   KAVELTC_Exit();
 *
 * Result file: UTF-8, one line per document, in input order, each closed by
 * "\n". A line holds every class of the model with its probability,
 * highest first (ties in model order), as name TAB score pairs joined by
 * TAB:
 *   stocks<TAB>0.8123<TAB>finance<TAB>0.1502<TAB>...<TAB>game<TAB>0.0001
 * Scores are written with four decimals and a point, whatever the locale.
 * A blank document (nothing but blanks and control characters) gives an
 * empty line, so line k of the result always belongs to document k.
 *
 * Input: text in the encoding given to KAVELTC_Init. A UTF-8 byte-order
 * mark at the start is skipped; bytes that are not text in the encoding
 * count as blanks. Line ends are "\n" or "\r\n". Files of any size are
 * read in pieces; memory does not grow with the input.
 *
 * Threads: KAVELTC_FileProcess may run on several threads at once.
 * KAVELTC_Init and KAVELTC_Exit may be called at any time; a call that is
 * classifying keeps the model it started with. The last error message is
 * kept per thread.
 */
#ifndef KAVEL_CLASSIFIER_KAVELTC_H_
#define KAVEL_CLASSIFIER_KAVELTC_H_

#if defined(_WIN32)
#if defined(KAVELTC_BUILDING)
#define KAVELTC_API __declspec(dllexport)
#else
#define KAVELTC_API __declspec(dllimport)
#endif
#else
#define KAVELTC_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Encodings of input text and of file names. */
#define KAVELTC_ENCODING_GBK 0
#define KAVELTC_ENCODING_UTF8 1

/* Modes of KAVELTC_FileProcess. */
#define KAVELTC_MODE_FILE 0  /* the whole file is one document */
#define KAVELTC_MODE_LINES 1 /* every line is one document */

/*
 * Loads the model from the directory sDataPath ("topics.model" and
 * "gbk.table"; NULL or "" means the current directory) and sets the
 * encoding: KAVELTC_ENCODING_GBK or KAVELTC_ENCODING_UTF8; any other value
 * is refused. On Windows, file names are taken in the encoding too (GBK
 * names in the system's ANSI code page). Returns 1 when the library is
 * ready, 0 on failure with a message for KAVELTC_GetLastErrorMsg. Called
 * again, it loads the new data and replaces the old on success; on failure
 * the library keeps running with what it had.
 */
KAVELTC_API int KAVELTC_Init(const char* sDataPath, int nEncoding);

/*
 * Classifies the documents of the file sInputFile and writes the result
 * file sResultFile (format above). The result is written to a temporary
 * file next to it and renamed, so a failed call leaves an existing
 * sResultFile as it was. Returns the number of documents, or -1 on failure
 * (library not started, NULL or unreadable input, unwritable result, mode
 * other than 0 or 1) with a message for KAVELTC_GetLastErrorMsg.
 */
KAVELTC_API int KAVELTC_FileProcess(const char* sInputFile, const char* sResultFile, int nMode);

/*
 * The message of the last failed call on this thread, "" when there is
 * none. Zero-terminated, printable (ASCII apart from file names as given);
 * valid until the next call on this thread.
 */
KAVELTC_API const char* KAVELTC_GetLastErrorMsg(void);

/* Releases the model. Harmless when the library is not started. */
KAVELTC_API void KAVELTC_Exit(void);

#ifdef __cplusplus
}
#endif

#endif /* KAVEL_CLASSIFIER_KAVELTC_H_ */
