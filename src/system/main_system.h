// The worker processor: one per concurrent caller. It owns one instance of
// every per-call stage of the segmentation pipeline (atoms and word graph,
// best path, person names, tagging, English terms) and the buffers that hold
// its results.
//
// All text inside the processor is GBK; the entry points Process, ProcessA and
// FileProcess convert from and to the caller's encoding. The shared
// dictionaries are read through the engine's globals and never changed here,
// except the user dictionary (through the user-dictionary calls below). Each
// processing entry point reads the dictionaries that callers may change inside
// one dictionary read scope (segment/live_dicts.h).
//
// A processor is used by one thread at a time. Every result it returns stays
// valid until the next processing call on the same processor.
#ifndef KAVEL_SYSTEM_MAIN_SYSTEM_H_
#define KAVEL_SYSTEM_MAIN_SYSTEM_H_

#include <string>
#include <vector>

#include "document/word_stats.h"
#include "entity/entity_tagger.h"
#include "segment/word_types.h"
#include "system/result.h"

class CPreProcess;
class CSegment;
class CHMMTagger;
class CEnglish;
class CKeyWordFinder;
struct _tVantrelData;
class CTrie;

// The bytes of an entity's text in the text the records point into,
// [*pStart, *pEnd): its words' bytes less those of a name's word left out.
inline void EntityBytes(const EntitySpan& span, const result_t* pRecords, int* pStart, int* pEnd) {
  const result_t& last = pRecords[span.nLast];
  *pStart = pRecords[span.nFirst].start + span.nCutStart;
  *pEnd = last.start + last.length - span.nCutEnd;
}

class CMainSystem {
 public:
  // Builds the stages over the loaded data set: the tagger only when tagging
  // is on, the person tagger only when person recognition is on. The output
  // tag set is 0.
  CMainSystem();
  virtual ~CMainSystem();
  CMainSystem(const CMainSystem&) = delete;
  CMainSystem& operator=(const CMainSystem&) = delete;

  // ---- Processing ----

  // Segments (and, when bPOStagged is non-zero and tagging is on, tags) a
  // paragraph in the caller's encoding. Returns the result string in the
  // caller's encoding; empty for a null or empty input; null only when the
  // result cannot be stored.
  const char* Process(const char* sLineOrig, int bPOStagged, bool bUserDict);

  // Processes a paragraph into records, read with GetResult. sLineTrans
  // receives the GBK form of the text when it had to be converted. Unless
  // bKeyWordExtract is set, the records' start and length are byte ranges of
  // the caller's text (sLineOrig) in every encoding; with bKeyWordExtract they
  // are ranges of the GBK text. Returns the record count, 0 on failure.
  int ProcessA(const char* sLineOrig, std::string& sLineTrans, bool bPOStagged, bool bUserDict,
               bool bKeyWordExtract);

  // Processes GBK text. A text of more than 100 bytes is cut into lines, each
  // processed on its own; the line breaks are kept as one-byte output words.
  // With bStrOut the result is the string, otherwise the records. Returns the
  // record count of the last paragraph processed.
  int ProcessAtomEx(const char* sLine, bool bPOStagged, bool bUserDict, bool bStrOut);

  // The pipeline over one GBK paragraph; fills the result string and records.
  // Returns the record count.
  int ProcessAtom(const char* sLine, bool bPOStagged, bool bUserDict);

  // Processes a text file line by line into a result file (UTF-8 byte-order
  // mark first, then each line's result). Returns the speed in thousands of
  // bytes per second, 0 when a file cannot be opened.
  double FileProcess(const char* sSrcFilename, const char* sDsnFilename, int bPOStagged);

  // ---- Output ----

  // Appends the string and the records of nWordCount words whose offsets
  // refer to pLine; nStartLen is added to every record's start. Joins some
  // neighbouring words (dictionary words, reduplications, addresses, numbers,
  // names) and may change the words in place. Returns the record count; 0,
  // writing nothing, when tagging is on and the tag-set index is not 0..3.
  int Output(const char* pLine, word_t* pWords, int nWordCount, int nStartLen, int bPOStagged,
             bool bUserDict);

  // Appends nWordLen bytes of pLine at nStartLen unchanged. With bOut they and
  // the whole word boundary go to the long-text string and a record to the
  // long-text records; otherwise to the paragraph string (with a one-character
  // boundary) and records. Returns the new record count.
  int SetOutput(const char* pLine, int nStartLen, int nWordLen, int handle, int nOutputStyle,
                bool bOut);

  // The records of the last call: those of the whole text after a long text,
  // else those of the paragraph. Valid until the next processing call.
  result_t* GetResult(int* p_nCount);

  // ---- Word queries ----

  // Smoothed unigram probability (f + 0.05) / (T + 0.05 N); the English
  // tables for a word starting with an ASCII letter, else the core ones.
  static double GetUniProb(const char* sWord);
  // The same over the core table; a negative handle has frequency 0.
  static double GetUniProb(int nHandle);
  // True when both words are core words whose bigram frequency is above 3 and
  // at least a tenth of the unigram frequency of either word.
  static bool IsFreqAssociate(const char* sPrevWord, const char* sNextWord);
  // True when the core or the English dictionary holds the word (GBK).
  static bool IsWord(const char* sWord);
  // Word frequencies of a text as "word/count#" entries, most frequent first.
  const char* WordFreqStat(const char* sLine, bool bStopRemove);
  // Fills vecTerm with the tagged words of a text (with bStopRemove only
  // adjectives, nouns, numerals, verbs and words without a core entry).
  // Returns the vector's size.
  int GetWordVector(const char* sLine, std::vector<std::string>& vecTerm, bool bStopRemove);

  // ---- Document analysis (src/document) ----
  // Strings returned here live in the processor's result buffer, in the
  // caller's encoding, until its next call; null only when the result cannot
  // be stored. bWeightOut selects the JSON form. File names are used as given
  // when such a file exists, otherwise in their GBK form.

  // Segments a text in the caller's encoding (with the user dictionary when
  // bUserDict; HTML reduced to plain text first, into element 11, when
  // bHtmlTagRemove) and scans it into pKeyWordFinder. Returns the scan's
  // result. bEnglishRecognized has no effect.
  size_t Scan(const char* sLineO, CKeyWordFinder* pKeyWordFinder, bool bEnglishRecognized,
              bool bUserDict, bool bHtmlTagRemove);
  // Analyses a document (parse_doc.cc): a new object for the user tags and
  // the mask, the text scanned with the user dictionary (HTML removed when
  // the mask is not 0), keywords and summary added. The caller owns it.
  CKeyWordFinder* ParseDoc(const char* sText, const char* sUserDefPos, bool bSummaryNeeded,
                           unsigned int nFuncRequired);
  // Converts every element text but the plain text (element 11) from GBK to
  // the caller's encoding in place, each cut on a character boundary to at
  // most 599 bytes when longer than its buffer holds.
  void ElementsToCallerEncoding(_tVantrelData* pData);
  // Fingerprint of a text: its words ranked as keywords, without the user
  // dictionary, whatever the text's language; 0 for a text without words.
  unsigned long GetFinger(const char* sLine);
  // Keywords of a text, at most nMaxKeyLimit (-1: up to the weight cut); with
  // bGetVector the listed words are also copied into vecWordAVResult.
  const char* GetKeyWordsEx(const char* sLine, std::vector<_tWordAV>& vecWordAVResult,
                            int nMaxKeyLimit, bool bWeightOut, bool bGetVector);
  const char* GetKeyWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut);
  const char* GetFileKeyWords(const char* sFilenameO, int nMaxKeyLimit, bool bWeightOut);
  // New words of a text or a file.
  const char* GetNewWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut);
  const char* GetFileNewWords(const char* sFilenameO, int nMaxKeyLimit, bool bWeightOut);
  // Extractive summary of a text or a file within nLengthLimit bytes and
  // fRatio of the text's length.
  const char* GetSummary(const char* sText, int nLengthLimit, double fRatio, bool bHtmlTagRemove);
  const char* GetFileSummary(const char* sFilenameO, int nLengthLimit, double fRatio,
                             bool bHtmlTagRemove);

  // The batch of this processor: statistics accumulated over many texts and
  // files until NWI_Start begins a new batch. One thread at a time.
  bool NWI_Start();
  // Adds a text; the scan's result (0: nothing scanned, -1: word limit).
  size_t NWI_AddMem(const char* sText);
  // Adds a file line by line; its size, 0 when it cannot be read, -1 when a
  // line scans to nothing.
  size_t NWI_AddFile(const char* sFilenameO);
  bool NWI_Complete();
  const char* NWI_GetResult(bool bWeightOut);
  const char* NWI_GetKeyWordResult(int nMaxKeyLimt, bool bWeightOut);
  // The new words of the batch as records, in rank order (GBK).
  std::vector<_tWordAV> NWI_Result2UserDict();
  CKeyWordFinder* GetBatchObject() const { return m_pKeyWordFinder; }

  // ---- User dictionary and tag set ----

  // Removes or adds ("word POS") a user-dictionary entry. DelUsrWord answers
  // -1 and AddUsrWord 0 when there is no user dictionary.
  int DelUsrWord(const char* sWord);
  int AddUsrWord(const char* sWord);

  // Selects the tag set used for output (0..3); false for any other value.
  bool SetPOSmap(int nPOSmap);
  int GetPosmap() const { return m_nPOSmap; }

  // ---- Entities (entities.cc) ----

  // With entity output on, ProcessA also finds the persons, places and
  // organisations of its text (tagging them when tagging was not asked for).
  void SetEntityOutput(bool bOn) { m_bEntityOutput = bOn; }
  // The entities of the last ProcessA with entity output on, as spans over
  // its records (GetResult), in order; empty without an entity model.
  const std::vector<EntitySpan>& GetEntities() const { return m_vecEntities; }
  // The entities of nCount tagged records whose offsets lie in the GBK text
  // sGBK, into vecSpans (emptied first).
  void FindEntities(const char* sGBK, const result_t* pRecords, int nCount,
                    std::vector<EntitySpan>& vecSpans);

  bool IsLongText() const { return m_bLongText; }
  bool IsEnglishText() const { return m_bEnglishText; }

 private:
  // Converts caller text to GBK into sOut; false when no conversion applies
  // (the text is GBK already).
  bool ToGBK(const char* sLine, std::string& sOut);
  // Converts GBK text back to the caller's encoding; false when none applies.
  bool FromGBK(const char* sLine, size_t nLen, std::string& sOut);
  // Moves the records of the last call from GBK offsets of sGBK onto the
  // caller's text sOrig.
  void MapRecordsToCaller(const char* sOrig, const std::string& sGBK, result_t* pRecords,
                          int nCount);
  // The caller offset of GBK offset nGBK of the last MapRecordsToCaller.
  int CallerOffset(size_t nGBK) const;
  // Entities with a name cut out of a word count their cuts in bytes of the
  // text the records point into: their ends are kept while the records are
  // GBK, and the cuts worked out again once the records are mapped.
  void KeepEntityCutEnds(const result_t* pRecords);
  void MapEntityCutsToCaller(const result_t* pRecords);
  // Builds the words of one GBK paragraph into m_vecWords; returns the count.
  int SegmentParagraph(const char* sLine, int nLen, bool bPOStagged);
  // The English path of ProcessAtom.
  int ProcessEnglish(const char* sLine, bool bPOStagged);
  // Joins of the output stage; each answers true when it applied.
  int MatchDictWord(const char* pLine, word_t* pWords, int nWordCount, int i, bool bTag,
                    result_t& record, bool& bBlank, int& nStep);
  void JoinWords(const char* pLine, word_t* pWords, int nWordCount, int i, bool bTag, int& nStep,
                 int& nLen, bool& bBlank);
  void AppendFinerPieces(const char* pText, int nLen, const result_t& record, bool bTag);
  void AppendTag(const char* sPOS, bool bAfterBracket);

  // The "Merge" setting: each place and organisation of the paragraph's
  // result becomes one word tagged ns or nt; true when words were merged and
  // the result written again.
  bool MergeEntities(const char* sLine, bool bPOStagged, bool bUserDict);

  bool m_bEnglishText = false;
  // Converts a GBK result to the caller's encoding into the result buffer.
  const char* CopyResult(const char* sGBK);
  // Segments a GBK text (with the user dictionary when bUserDict) and returns
  // its records and their number; null and 0 for an empty text.
  result_t* RecordsForScan(const char* sGBK, bool bUserDict, int& nCount);
  // The batch object of this processor (created with it).
  CKeyWordFinder* m_pKeyWordFinder = nullptr;
  std::string m_sScanText;  // GBK form of the text being scanned
  // The GBK text of the last Chinese scan, to which the records refer; null
  // after an English one.
  const char* m_pScanGBK = nullptr;
  CPreProcess* m_pPreProcess = nullptr;
  CSegment* m_pSegmenter = nullptr;
  CHMMTagger* m_pTagger = nullptr;
  CHMMTagger* m_pPERTagger = nullptr;
  // Fixed tag of every tag id the tagger may give (tag_base.h).
  unsigned char m_aBaseTag[256] = {};
  CEnglish* m_pEnglishParser = nullptr;
  // The entity labeller, made at the first call that finds entities (the
  // model is read then when start-up deferred it); null without a model.
  CEntityTagger* EntityTagger();
  CEntityTagger* m_pEntityTagger = nullptr;
  bool m_bEntityTaggerMade = false;
  bool m_bEntityOutput = false;
  std::vector<EntitySpan> m_vecEntities;
  std::vector<EntityToken> m_vecEntityTokens;

  std::string m_sResult;   // result string of the last paragraph (or converted result)
  std::string m_sOutput;   // result string of a long text; WordFreqStat's result
  std::vector<result_t> m_vecResult;  // records of the last paragraph
  std::vector<result_t> m_vecOut;     // records of a long text
  bool m_bLongText = false;
  int m_nPOSmap = 0;
  // Core handle of the stand-in for characters outside GBK (-1 without one).
  int m_nStandInHandle = -1;

  // Reused work buffers.
  std::vector<word_t> m_vecWords;   // words of the current paragraph
  std::string m_sLongText;          // writable copy of a long text
  std::string m_sWindowText;        // copy of an overlong paragraph, cut into windows
  std::string m_sGBK;               // GBK form of the caller's text
  std::string m_sPiece;             // conversion scratch
  std::vector<int> m_vecPersonIndex;
  std::vector<int> m_vecOffsetMap;  // caller offset where each GBK byte's unit starts
  std::vector<int> m_vecOffsetEnd;  // ... and where it ends
  std::vector<char> m_vecUnitStart; // the GBK byte starts its unit
  std::vector<int> m_vecCutEnds;    // GBK start and end of each name cut out of a word
  int m_nDetectedType = 0;          // encoding detected in automatic mode
  std::vector<char> m_vecFinerText;
  char* m_pFinerResult = nullptr;   // forward maximum matching output (malloc'ed)
  int m_nFinerResultSize = 0;
};

// Adds a user-dictionary entry ("word POS"), creating the dictionary when
// there is none. Answers 0 when the entry is already there, otherwise the
// dictionary's add result.
int AddUserWordO(const char* sWord);

#endif  // KAVEL_SYSTEM_MAIN_SYSTEM_H_
