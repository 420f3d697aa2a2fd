// The engine's internal interface: start-up, exit, the processing calls,
// the user dictionaries and the word queries.
//
// These calls are internal to the libraries built on the engine and are
// never exported from them. Start the engine once (from one thread), run any
// processing calls from any threads, and stop it when no call is running.
#ifndef KAVEL_ENGINE_KAVEL_H_
#define KAVEL_ENGINE_KAVEL_H_

#include <cstddef>
#include <string>
#include <vector>

#include "system/result.h"

#define KAVEL_INTERNAL __attribute__((visibility("hidden")))

// Loads the configuration "Configure.xml" and the data set from the
// directory "Data" below sInitDirPath (null or empty: the working directory).
// encode selects the caller's encoding: 0 GBK, 1 UTF-8, 2 BIG5, 3 and 4
// further table-driven encodings, -1 recognition per text; any other value
// is refused. sReserved is not used.
// Returns 1 when the engine is (or already was) started, 0 on failure; the
// reason is then the last error message. A failed start-up releases what it
// had loaded, so a later call may try again.
KAVEL_INTERNAL int KAVEL_Init(const char* sInitDirPath, int encode = 0,
                              const char* sReserved = nullptr);

// Releases the data set and the processors. Returns false when the engine
// was not started. No processing call may be running.
KAVEL_INTERNAL bool KAVEL_Exit();

// The text of the last failure. The pointer stays valid until the calling
// thread asks again.
KAVEL_INTERNAL const char* KAVEL_GetLastErrorMsg();

// ---- Processing calls ----
//
// Texts, words and file names are in the encoding chosen at start-up. Every
// call first checks that the engine is started and otherwise returns its
// empty result (stated with each call) at once. Returned texts and record
// arrays belong to the engine: each stays valid while at least the next
// 10,000 results are handed out, and the caller never frees it.
//
// Calls marked "worker" borrow a processor of their own and may run on any
// number of threads at once. Calls marked "first processor" share one
// processor: they are serialised, and a pair of them (word count, then record
// copy) belongs to one thread at a time.
//
// Document analysis adds its calls in the same way: keywords of a text or
// file (KAVEL_GetKeyWords, KAVEL_GetFileKeyWords), new words of a text or
// file (KAVEL_GetNewWords, KAVEL_GetFileNewWords), the batch new-word run on
// the first processor (KAVEL_NWI_Start, _AddFile, _AddMem, _Complete,
// _GetResult, _GetKeyWordResult, _Result2UserDict) and the fingerprint
// (KAVEL_FingerPrint): worker calls through CWorkerLease (worker_pool.h),
// results through KeepCopy (buffer_manager.h).

// worker. The segmented (and, when bPOStagged is non-zero, tagged) paragraph
// with user words; empty when stopped or the text is empty.
KAVEL_INTERNAL const char* KAVEL_ParagraphProcess(const char* sParagraph, int bPOStagged = 1);

// worker. The paragraph's tagged words as records whose start and length are
// byte ranges of sParagraph; *pResultCount receives their number. Null with
// count 0 when stopped or when there are no words.
KAVEL_INTERNAL const result_t* KAVEL_ParagraphProcessA(const char* sParagraph, int* pResultCount,
                                                       bool bUserDict = true);

// One entity of a paragraph: a person, place or organisation.
struct entity_t {
  int start;      // byte offset of the entity in the caller's text
  int length;     // its byte length there
  int type;       // 0 person, 1 place, 2 organisation
  char sType[4];  // "PER", "LOC" or "ORG"
};

// worker. The persons, places and organisations of a paragraph, in order, as
// byte ranges of sParagraph (the text of one is sParagraph + start, length
// bytes); *pCount receives their number. Null with count 0 when stopped, when
// the paragraph has none, or when the data set has no entity model.
KAVEL_INTERNAL const entity_t* KAVEL_ParagraphEntities(const char* sParagraph, int* pCount);

// first processor. Processes the paragraph and returns its word count (0 when
// stopped); KAVEL_ParagraphProcessAW then copies the records.
KAVEL_INTERNAL int KAVEL_GetParagraphProcessAWordCount(const char* sParagraph);

// first processor. Copies the records of the last
// KAVEL_GetParagraphProcessAWordCount into result when nCount equals their
// number; otherwise leaves result untouched.
KAVEL_INTERNAL void KAVEL_ParagraphProcessAW(int nCount, result_t* result);

// worker. Processes a text file line by line into a result file; returns the
// speed in thousands of bytes per second, 0 when stopped or a file cannot be
// opened. A name is used as it is when such a file exists, otherwise it is
// read as UTF-8 and converted to the encoding of the process locale.
KAVEL_INTERNAL double KAVEL_FileProcess(const char* sSourceFilename, const char* sResultFilename,
                                        int bPOStagged = 1);

// worker. Word frequencies of a text, "word/count#" entries, most frequent
// first; with bStopRemove only adjectives, nouns, numerals, verbs and words
// without a core entry. Empty when stopped.
KAVEL_INTERNAL const char* KAVEL_WordFreqStat(const char* sText, bool bStopRemove = true);

// worker. KAVEL_WordFreqStat over the whole of a file; empty when the file is
// missing or empty.
KAVEL_INTERNAL const char* KAVEL_FileWordFreqStat(const char* sFilename, bool bStopRemove = true);

// The finer split of a word by forward maximum matching over the core
// dictionary (pieces of at most 6 bytes each): pieces separated by blanks,
// or each followed by "#" for GBK callers; empty when the word has no finer
// split; null when stopped.
KAVEL_INTERNAL const char* KAVEL_FinerSegment(const char* sLine);

// The base form of an English word ("went" -> "go"), its first letter lower
// case; the word itself when it has none; null when stopped or sWord is null.
KAVEL_INTERNAL const char* KAVEL_GetEngWordOrign(const char* sWord);

// worker. The words of a text as a JSON array of objects "text", "begin",
// "end" (character positions, blanks and line breaks counted) and "pos",
// each word followed by its finer pieces (empty "pos"); indented. Empty when
// stopped or when there are no words.
KAVEL_INTERNAL const char* KAVEL_Tokenizer4IR(const char* sLine);

// ---- Keywords and new words ----
//
// Result strings hold entries "word/tag/score/count#" in rank order, or with
// bWeightOut a JSON array of objects "word", "pos", "weight" and "freq"
// (texts escaped as Unicode). nMaxKeyLimit bounds the number of entries; -1
// lists every entry up to the first one, from the third on, scoring below
// 1. When nothing ranks, the document's first word stands alone.

// worker. Keywords of a text (new words of the text included); empty when
// stopped or the text is empty.
KAVEL_INTERNAL const char* KAVEL_GetKeyWords(const char* sLine, int nMaxKeyLimit = 50,
                                             bool bWeightOut = false);
// worker. Keywords of the file named sLine, read line by line; empty when
// the file cannot be opened.
KAVEL_INTERNAL const char* KAVEL_GetFileKeyWords(const char* sLine, int nMaxKeyLimit = 50,
                                                 bool bWeightOut = false);
// worker. New words of a text: terms the dictionaries lack that the text
// uses as units (tag "n_new").
KAVEL_INTERNAL const char* KAVEL_GetNewWords(const char* sLine, int nMaxKeyLimit = 50,
                                             bool bWeightOut = false);
// worker. New words of the file named sLine.
KAVEL_INTERNAL const char* KAVEL_GetFileNewWords(const char* sLine, int nMaxKeyLimit = 50,
                                                 bool bWeightOut = false);

// worker. Fingerprint of a text: a hash of its six leading keywords, ranked
// without the user dictionary; 0 when stopped or the text has no words.
KAVEL_INTERNAL unsigned long KAVEL_FingerPrint(const char* sLine);

// first processor. The batch: statistics accumulated over many texts and
// files. Start empties it (1; 0 when stopped); AddFile adds a file (its
// size; 0 when it cannot be read or is a directory; all ones when a line
// scans to nothing);
// AddMem adds a text (its byte length, 1 for English text, 0 when nothing
// was scanned, all ones past the word limit); Complete changes nothing (1).
// Results may be read at any time and do not end the batch; every request
// scores again from the scores the last one left.
KAVEL_INTERNAL int KAVEL_NWI_Start();
KAVEL_INTERNAL size_t KAVEL_NWI_AddFile(const char* sFilename);
KAVEL_INTERNAL size_t KAVEL_NWI_AddMem(const char* sText);
KAVEL_INTERNAL int KAVEL_NWI_Complete();
// first processor. Every new word of the batch; the empty line when stopped.
KAVEL_INTERNAL const char* KAVEL_NWI_GetResult(bool bWeightOut = false);
// first processor. Keywords of the batch.
KAVEL_INTERNAL const char* KAVEL_NWI_GetKeyWordResult(int nMaxKeyLimit = 50,
                                                      bool bWeightOut = false);
// first processor. Adds every new word of the batch to the user dictionary
// as "word tag" and saves it once. Returns the number of words; 0 when
// stopped or when the save failed (the words stay in memory, the last error
// message names the file).
KAVEL_INTERNAL unsigned int KAVEL_NWI_Result2UserDict();

// ---- User dictionaries and word queries ----
//
// The user dictionary (words added one at a time, saved as "UserDict.pdat"),
// the field dictionary (rebuilt from a word file, saved as "FieldDict.pdat",
// "FieldDict.pos" and "FieldDict.wordlist") and the keyword blacklist
// ("KeyBlackList.pdat") may change while processing calls run: a call in
// progress finishes on the dictionaries it started with, later calls see the
// change. Saves write temporary files and rename them; a failed save leaves
// the old files as they were and keeps the dictionaries in use.

// Rebuilds the field dictionary from a file of "word POS" lines ("[two
// words] POS" for words with blanks; POS "n" when missing), keeping the
// current field words unless bOverwite. Words the core dictionary knows as
// punctuation or function words are skipped. Returns the number of words
// read from the file; 0 on failure (logged) or when stopped.
KAVEL_INTERNAL unsigned int KAVEL_ImportUserDict(const char* sFilename, bool bOverwite = false);

// Sets the blacklisted POS names ("#n#v#": each name between "#" signs)
// when sPOSBlacklist is not null, then replaces the keyword blacklist by the
// first word of each line of the file. Returns the number of words; 0 for a
// null name, on failure (logged) or when stopped.
KAVEL_INTERNAL unsigned int KAVEL_ImportKeyBlackList(const char* sFilename,
                                                     const char* sPOSBlacklist = nullptr);

// Adds one entry in the form of a user-word file line ("word", "word tag",
// "word freq" or "word freq tag"; the tag "n" when none is given) to the user
// dictionary, making one when there is none. Returns 2 when the word was
// there (its tag is replaced), 1 when new, -1 for an empty or malformed entry
// (the last error message says why), 0 when stopped. Kept in memory until
// KAVEL_SaveTheUsrDic.
KAVEL_INTERNAL int KAVEL_AddUserWord(const char* sWord);

// Adds every entry of a file of the user's own words (one "word", "word
// tag", "word freq" or "word freq tag" a line; userwords/user_word_file.h) to
// the user dictionary in memory, as KAVEL_AddUserWord does; the tag is "n"
// when a line gives none, and the frequency is checked but not kept. The
// file is read in the engine encoding nEncoding (-1: UTF-8 when the whole
// file is valid UTF-8, else GBK), whatever the caller's encoding. Returns the
// number of entries taken, or -1 when the engine is stopped or the file
// cannot be read (the last error message then names the file and the
// reason). Each bad line is skipped and, when pvecBadLines is not null,
// described there as "line N: reason".
KAVEL_INTERNAL int KAVEL_AddUserWordFile(const char* sFilename, int nEncoding,
                                         std::vector<std::string>* pvecBadLines = nullptr);

// The user-dictionary import: KAVEL_AddUserWordFile in the caller's encoding
// (GBK for callers of BIG5 and the further encodings are read as UTF-8), after
// emptying the user dictionary when bOverwrite, then saves it as
// "UserDict.pdat", so the words stay across runs. Returns the number of
// entries taken; 0 when stopped, when the file cannot be read or the
// dictionary cannot be saved (the last error message says which and why).
// Skipped lines are described in the last error message.
KAVEL_INTERNAL unsigned int KAVEL_ImportUserWords(const char* sFilename, bool bOverwrite);

// Drops the user dictionary from memory (the file stays). Returns 0.
KAVEL_INTERNAL int KAVEL_CleanUserWord();

// Saves the user dictionary as "UserDict.pdat". 1 when saved; 0 on failure
// (logged; the words stay in use and the old file unchanged), without a user
// dictionary, or when stopped.
KAVEL_INTERNAL int KAVEL_SaveTheUsrDic();

// Deletes a word (trailing blanks and line breaks ignored) from the user
// dictionary: its former handle, or -1 when absent, without a dictionary, for
// a null word or when stopped.
KAVEL_INTERNAL int KAVEL_DelUsrWord(const char* sWord);

// Chooses the tag set of the output: 0 the configured one, 1
// "KAVEL_First.map", 2 "PKU.map", 3 "PKU_First.map". Other values are
// ignored. Returns 0.
KAVEL_INTERNAL int KAVEL_SetPOSmap(int nPOSmap);

// Smoothed unigram probability (f + 0.05) / (T + 0.05 N) of a word, from the
// English tables for a word starting with an ASCII letter, else the core
// ones; 0 when stopped.
KAVEL_INTERNAL double KAVEL_GetUniProb(const char* sWord);

// 1 when the field or the user dictionary holds the word, else 0. With
// bAnsiCode the word is GBK whatever the caller's encoding.
KAVEL_INTERNAL int KAVEL_IsUserWord(const char* sWord, bool bAnsiCode = false);

// 1 when the core or the English dictionary holds the word, else 0.
KAVEL_INTERNAL int KAVEL_IsWord(const char* sWord);

// The word's tags with their counts, "/tag/count#" each, in the order of the
// word's tag list (tag names of the configured tag set); empty for an unknown
// word; null when stopped.
KAVEL_INTERNAL const char* KAVEL_GetWordPOS(const char* sWord);

#endif  // KAVEL_ENGINE_KAVEL_H_
