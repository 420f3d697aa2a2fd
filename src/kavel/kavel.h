/*
 * Kavel: segmentation, tagging and document analysis of Chinese text for
 * callers in C and other languages.
 *
 * Start the library once with KV_Init, call the processing functions from
 * any number of threads, and stop with KV_Exit when no call is running.
 * Texts are passed with their byte length, so they may hold any bytes (NUL
 * included); every character of a text is accounted for in the words, and
 * characters outside the engine's character set come back as themselves.
 *
 * Results are allocated by the library and released by the caller with
 * KV_Free. A null result means failure; KV_GetLastError says why.
 */
#ifndef KAVEL_KAVEL_H_
#define KAVEL_KAVEL_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KV_API __attribute__((visibility("default")))
#else
#define KV_API
#endif

/* Encodings of the caller's texts and results. */
#define KV_GBK 0
#define KV_UTF8 1

/* One word of a text. */
typedef struct KV_Word {
  int start;     /* byte offset of the word in the text */
  int length;    /* byte length of the word */
  int type;      /* 0 ordinary word, 1 user word, 2 person name */
  char tag[40];  /* part of speech, NUL-terminated; empty when untagged */
} KV_Word;

/* One named entity of a text. */
typedef struct KV_Entity {
  int start;     /* byte offset in the text */
  int length;    /* byte length */
  char type[8];  /* "PER" person, "LOC" place, "ORG" organisation */
} KV_Entity;

/* Options of KV_SegmentLines. */
#define KV_LINES_TAG 1        /* tag every word */
#define KV_LINES_JSON 2       /* one JSON object per line */
#define KV_LINES_FILE_START 4 /* the text begins a file (byte-order marks) */

/* Loads the data set from the directory "Data" below data_dir and sets the
 * encoding of texts (KV_GBK or KV_UTF8). With data_dir null or empty, the
 * working directory is used when it holds Data/Configure.xml, else the data
 * set installed with the library (PREFIX/share/kavel). Returns 1 when the
 * library is started (or already was), 0 on failure. */
KV_API int KV_Init(const char* data_dir, int encoding);

/* Stops the library. */
KV_API void KV_Exit(void);

/* The text of the last failure; valid until the calling thread asks again. */
KV_API const char* KV_GetLastError(void);

/* Releases a result of this library; nothing for null. */
KV_API void KV_Free(void* result);

/* The words of a text, tagged when tagged is non-zero; *count receives
 * their number. The words cover the text in order, without gaps. */
KV_API KV_Word* KV_Segment(const char* text, size_t length, int tagged, size_t* count);

/* The same words with start and length counted in characters of the text
 * (UTF-8 code points, or GBK characters when started with KV_GBK) instead of
 * bytes: a caller holding the text as characters cuts the words from it
 * directly. */
KV_API KV_Word* KV_SegmentChars(const char* text, size_t length, int tagged, size_t* count);

/* The words of many texts in one call, as KV_SegmentChars gives them for
 * each: the words of texts[0], then those of texts[1], and so on; counts[k]
 * receives the number of words of texts[k] and *total their sum. One call
 * for many short texts (lines) saves the cost of a call per text. */
KV_API KV_Word* KV_SegmentCharsOfTexts(const char* const* texts, const size_t* lengths,
                                       size_t count, int tagged, size_t* counts, size_t* total);

/* The named entities of a text, in order; *count receives their number. */
KV_API KV_Entity* KV_Entities(const char* text, size_t length, size_t* count);

/* Keywords and new words of a text: a JSON array of objects "word", "pos",
 * "weight" and "freq", at most limit entries (-1: every entry ranking
 * above the weight cut). Texts in the JSON are escaped, so it is ASCII. */
KV_API char* KV_Keywords(const char* text, size_t length, int limit);
KV_API char* KV_NewWords(const char* text, size_t length, int limit);

/* New words of many texts taken together, in the same form. */
KV_API char* KV_NewWordsOfTexts(const char* const* texts, const size_t* lengths, size_t count,
                         int limit);

/* An extractive summary, in the caller's encoding, of at most max_bytes
 * counted as GBK text whatever the caller's encoding: a Chinese character
 * counts 2, an ASCII character 1 (max_bytes 300 is about 150 Chinese
 * characters). It is whole sentences whenever one fits. */
KV_API char* KV_Summary(const char* text, size_t length, int max_bytes);

/* The elements of a document as a JSON object (ASCII): lists "persons",
 * "places", "organisations", "authors", "media", "countries", "provinces",
 * "times"; "keywords" as in KV_Keywords; "positive" and "negative" words as
 * objects "word" and "score"; "summary" a text; "sentiment" the score. */
KV_API char* KV_Analyse(const char* text, size_t length);

/* Adds a user word with its part of speech (null or empty: "n"; a letter,
 * then letters, digits or "_"). Returns 1 for a new word, 2 when the word was
 * there (its tag is replaced), 0 on failure. User words live in memory. */
KV_API int KV_AddWord(const char* word, const char* tag);

/* Deletes a user word: 1 when it was there, 0 when not or on failure. */
KV_API int KV_DeleteWord(const char* word);

/* Adds the words of a file of lines "word", "word tag", "word freq" or
 * "word freq tag" (blank-separated; UTF-8 when the whole file is valid UTF-8,
 * else GBK; empty lines skipped). Returns the number of words added, or -1
 * when the file cannot be read or has bad lines (the error message names
 * them and why); then no word is added. */
KV_API long KV_LoadUserWords(const char* path);

/* The output of the segmenting program for a text of lines (UTF-8 or, when
 * started with KV_GBK, GBK): each word, its tag with KV_LINES_TAG, lines
 * ended by a line feed; or with KV_LINES_JSON one JSON object per line,
 * numbered from first_line. The output is UTF-8, *out_length bytes. */
KV_API char* KV_SegmentLines(const char* text, size_t length, int options, long first_line,
                      size_t* out_length);

#ifdef __cplusplus
}
#endif

#endif /* KAVEL_KAVEL_H_ */
