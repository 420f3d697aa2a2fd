/*
 * Vantrel: document-element extraction for Chinese text.
 *
 * Start the library once with VT_Init, analyse documents with VT_ParseDocE
 * from any number of threads, read each document's element lists with
 * VT_GetResult and its sentiment score with VT_GetSentimentScore, release
 * every document with VT_ReleaseHandle, and stop with VT_Exit.
 *
 * Texts and file names are in the encoding chosen at start-up: 0 GBK,
 * 1 UTF-8, 2 BIG5, 3 and 4 further table-driven encodings, -1 recognised per
 * text; VT_Init refuses any other code. Element texts come back in the same
 * encoding.
 *
 * Element indices of VT_GetResult; every list is a text of entries each
 * closed by "#" (countries and provinces: names separated by "#"), at most
 * 600 bytes, cut on a character boundary:
 *    0 persons          1 places           2 organisations
 *    3 keywords (word/tag/score/count#, at most 5 entries)
 *    4 authors          5 media            6 countries        7 provinces
 *    8 summary          9 positive words (word/score#)
 *   10 negative words  11 the plain text after HTML removal   12 times
 *   13 + k  the words of the k-th category named in sUserDefPos
 * The summary is whole sentences of the document whenever one fits in 400
 * bytes counted as GBK text, whatever the encoding: a Chinese character
 * counts 2, an ASCII character 1, so about 200 Chinese characters.
 *
 * Bits of nFuncRequired: 0x1 persons, 0x2 places, 0x4 organisations,
 * 0x10 authors, 0x100 media, 0x800 summary (with bSummaryNeeded),
 * 0x1000 sentiment words, 0x2000 sentiment score, 0x4000 times. Any
 * non-zero mask also fills the countries, provinces, plain text and
 * category lists. Keywords are always filled.
 *
 * Dictionary maintenance (imports, user words, sentiment dictionary) and
 * VT_Init / VT_Exit must not overlap analyses.
 */
#ifndef VANTREL_H_
#define VANTREL_H_

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A parsed document: 0 is no document. */
typedef uintptr_t DOC_PARSER_HANDLE;

/* The element record behind a document (see GetCountryProvince). */
struct _tVantrelData;

/* Loads the data set from the directory "Data" below sInitDirPath (null or
 * empty: the working directory when it holds "Data", else the data set
 * installed with the library, PREFIX/share/kavel). Returns 1 when the library is started, 0
 * on failure (VT_GetLastErrMsg says why). sReserved is not used. */
int VT_Init(const char* sInitDirPath, int nEncoding, const char* sReserved);

/* Stops the library and releases the data set. */
void VT_Exit(void);

/* The text of the last failure; valid until the calling thread asks again. */
const char* VT_GetLastErrMsg(void);

/* Analyses a document. sUserDefPos names the caller's own categories
 * ("a#v#gms": the words tagged a, v and gms go to lists 13, 14, 15).
 * Returns the document, which the caller releases with VT_ReleaseHandle, or
 * 0 for a null text or before VT_Init. */
DOC_PARSER_HANDLE VT_ParseDocE(const char* sText, const char* sUserDefPos, bool bSummaryNeeded,
                               unsigned int nFuncRequired);

/* The text of element nVantrelType, valid until the document is released;
 * null for document 0 or an index outside the document's elements. */
const char* VT_GetResult(DOC_PARSER_HANDLE handle, int nVantrelType);

/* The document's sentiment score (Chinese text: -100 to 100); 0 for
 * document 0. */
int VT_GetSentimentScore(DOC_PARSER_HANDLE handle);

/* Destroys a document; nothing for 0. Each document is released once. */
void VT_ReleaseHandle(DOC_PARSER_HANDLE handle);

/* The sentiment score of a text (0 for a null text). */
int VT_ComputeSentimentDoc(const char* sText);

/* Replaces the sentiment dictionary with a file of lines "word score" and
 * saves it in the data directory. Returns the number of words, or 0 when the
 * file cannot be read or the dictionary cannot be saved; on failure the
 * dictionary in use and its files stay as they were. */
unsigned int VT_ImportSentimentDict(const char* sFilename);

/* ---- The user dictionary: the caller's own words ----
 *
 * A user word is written like a line of a user-word file: "word", "word tag",
 * "word freq" or "word freq tag", fields separated by blanks or tabs; the tag
 * (a letter, then letters, digits or "_") is "n" when none is given, and it
 * comes back with the word in every result; the frequency, a whole number, is
 * accepted and not kept. Words are in the encoding chosen at start-up (files
 * of callers of encodings 3 and 4 are read as UTF-8).
 *
 * Words added or imported are in use at once. They are kept across runs only
 * once saved: VT_ImportUserDict saves by itself, VT_AddUserWord and
 * VT_DelUsrWord need VT_SaveTheUsrDic. The saved file is "UserDict.pdat" in
 * the data directory, read at every start while Configure.xml keeps
 * <UserDict>on</UserDict>. */

/* Adds every entry of a user-word file, one a line, to the user dictionary
 * (with bOverwite: replaces the user dictionary by the file's words) and
 * saves it. Lines that fit no entry form are skipped and described in
 * VT_GetLastErrMsg ("2 lines of FILE skipped: line 3: ..."). Returns the
 * number of entries taken; 0 when the file cannot be read, holds no word or
 * the dictionary cannot be saved (VT_GetLastErrMsg says why; the dictionary
 * in use and its file are then unchanged). */
unsigned int VT_ImportUserDict(const char* sFilename, bool bOverwite);

/* Sets the blacklisted tags ("#n#v#", when sPOSBlacklist is not null), then
 * replaces the keyword blacklist by the first word of every line of the file
 * and saves it as "KeyBlackList.pdat". Blacklisted words and tags are never
 * keywords. Returns the number of words; 0 for a null file name or when the
 * file cannot be read or saved. */
unsigned int VT_ImportKeyBlackList(const char* sFilename, const char* sPOSBlacklist);

/* Adds one entry ("word freq tag" as above). Returns 1 for a new word, 2 when
 * the word was there (its tag is replaced), -1 for an empty or malformed
 * entry (VT_GetLastErrMsg says why), 0 before VT_Init. */
int VT_AddUserWord(const char* sWord);

/* Forgets the user dictionary in memory; its file stays. Returns 0. */
int VT_CleanUserWord(void);

/* Saves the user dictionary as "UserDict.pdat" in the data directory.
 * Returns 1 when saved; 0 when there is no user dictionary (none loaded or
 * added, or after VT_CleanUserWord), when the file cannot be written (the old
 * file stays) or before VT_Init. */
int VT_SaveTheUsrDic(void);

/* Deletes a word (trailing blanks and line breaks ignored). Returns the
 * handle the word had, 0 or more; -1 when the word is not there, for a null
 * word, without a user dictionary or before VT_Init. */
int VT_DelUsrWord(const char* sWord);

/* Appends the provinces (element 7) and countries (element 6) of the places
 * (element 1) of an element record. Always returns true. VT_ParseDocE does
 * this already for every non-zero mask. */
bool GetCountryProvince(struct _tVantrelData* result);

#ifdef __cplusplus
}
#endif

#endif /* VANTREL_H_ */
