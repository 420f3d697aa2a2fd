// CKeyWordFinder, the document analysis object.
//
// One object collects, over one document or a batch of texts, the statistics
// that keywords, new words, the summary and the document elements are
// computed from: every distinct word with its frequency, tag, stop-word flag,
// positions and left and right neighbours; the document as a sequence of
// word handles; its sentences; its accumulated text; and, while scanning,
// some element lists and the sentiment score.
//
// Handles: the per-document word index gives every new word the next handle
// 0, 1, 2 ... and the word's entry in the word list is appended at the same
// moment, so a handle is always the position of its entry. ASCII letters are
// compared without regard to case (a word keeps the text of its first
// occurrence). Handle 0 is always the sentence-end word "末##末", which
// stands for every sentence boundary and line break.
//
// All text is GBK. An object belongs to one thread; it only reads the
// engine's shared tables (core unigram, key black list, tag black list,
// sentiment tables, English tables).
//
// Requests change the object: scores carry over from one keyword request to
// the next, combined new-word candidates stay in the word list, the keyword
// result empties the accumulated text, and a summary writes combined words
// into the handle sequence (it is meant as the last step on an object).
#ifndef KAVEL_DOCUMENT_KEY_WORD_FINDER_H_
#define KAVEL_DOCUMENT_KEY_WORD_FINDER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/vantrel_data.h"
#include "document/word_index.h"
#include "document/word_stats.h"
#include "system/result.h"

class CPDAT;
class CUnigram;
class CEnglish;

class CKeyWordFinder {
 public:
  // Most word positions one object takes; further scans are refused.
  static const size_t kMaxWordPositions = 30000000;
  // The accumulated text is emptied before a line once it is longer.
  static const size_t kMaxTextBytes = 1024000;
  // Chinese words longer than this count as the sentence-end word.
  static const int kMaxChineseWordBytes = 30;

  // pUnigram (not owned) is the core unigram table; its average frequency
  // times 10 is the threshold of frequent words. sUserPosLists (null or
  // empty: none) lists user-defined tags separated by "#", blanks or tabs;
  // the k-th distinct tag fills element 13 + k. nFuncRequired is the mask of
  // elements to fill (FUNC_ bits).
  CKeyWordFinder(CUnigram* pUnigram, const char* sUserPosLists, unsigned int nFuncRequired);
  ~CKeyWordFinder();
  CKeyWordFinder(const CKeyWordFinder&) = delete;
  CKeyWordFinder& operator=(const CKeyWordFinder&) = delete;

  // ---- Scanning (scan.cc, scan_english.cc) ----

  // Counts one occurrence of word i and returns its handle (also stored in
  // nCurHandle). Chinese mode reads result[i] over sLine (nCount records) and
  // copies the word's text into pWord (null, or at least 32 bytes); English
  // mode reads term i of the English parser and ignores the other arguments.
  int GetWord(const char* sLine, int nCount, result_t* result, int i, char* pWord,
              int& nCurHandle);

  // Scans a GBK text given as nCount processing records (byte offsets into
  // sLine). Returns the byte length of sLine, 0 when nothing was scanned, or
  // (size_t)-1 when the object already holds kMaxWordPositions positions.
  size_t Scan(const char* sLine, int nCount, result_t* result);

  // Scans English text from the terms the parser holds for it. Returns 1, 0
  // when nothing was scanned, or (size_t)-1 at the word limit.
  size_t Scan(const char* sLine, CEnglish* pEnglishParser);

  // ---- Elements (elements.cc) ----

  // The text of element nType; null for an index out of range.
  const char* GetExtractElement(int nType) const;
  // Appends the word with handle nCurHandle and "#" to element nType (for
  // elements 9 and 10 with "/" and nScore before the "#"), unless the word
  // already occurs there or the element would grow past its limit.
  void SetExtractName(int nType, int nCurHandle, int nScore);
  // Offers word i of vecWordAV as author (by its distance from reporter,
  // author, intern and photo markers, or its place in the text) and as person.
  void RecognizeAuthor(std::vector<_tWordAV>& vecWordAV, int i);
  // Fills the place and organisation lists (as the mask asks) from the
  // entities of the document (entity_elements.cc): vecNames[type] holds the
  // GBK text of every occurrence of type 1 (places) and 2 (organisations).
  // Each list takes its distinct names, the most frequent first (ties in
  // order of first occurrence), while they fit; keyword scoring then adds no
  // places or organisations of its own.
  void SetEntityLists(const std::vector<std::string> (&vecNames)[3]);

  // ---- Keywords (keywords.cc, result_string.cc) ----

  // Ranks the words (new-word candidates included) and returns the result
  // string: entries "word/tag/score/count#", or with bArgumentOutput a JSON
  // array of objects "word", "pos", "weight", "freq". At most nMaxLimt
  // entries (-1: no limit). With bGetVector the entries are also copied, in
  // rank order, into vecWordAV. Valid until the next request.
  const char* GetKeyWordListEx(std::vector<_tWordAV>& vecWordAV, bool bArgumentOutput,
                               int nMaxLimt, bool bGetVector);
  const char* GetKeyWordList(bool bArgumentOutput, int nMaxLim);

  // Scores the words of vecWordAV and rebuilds the ranking vecWordAVWeight;
  // bNewWordExtract when the list holds new-word candidates. Returns 1.
  int ComputeKeyWord(std::vector<_tWordAV>& vecWordAV, std::vector<_tWordAVWeight>& vecWordAVWeight,
                     bool bNewWordExtract);
  // The context entropy score of one word (stored in its weight): -1 when the
  // word is out.
  double ComputeAVEntropy(_tWordAV& word);
  // Fallback scoring by length and tag; keeps at most 4 entries. Returns the
  // ranking's size.
  size_t ComputeSingleKeyWord(std::vector<_tWordAV>& vecWordAV,
                              std::vector<_tWordAVWeight>& vecWordAVWeight);
  // English text only: folds entries whose base forms are equal (any case)
  // into the first of them. Returns the number of entries removed.
  int MergeEnglishSameWords(std::vector<_tWordAV>& vecWordAV,
                            std::vector<_tWordAVWeight>& vecWordAVWeight);
  // True when the word of ranking entry nCurIndex occurs, on character
  // boundaries, inside the word of an entry ranked before it.
  bool IsExist(std::vector<_tWordAV>& vecWord, std::vector<_tWordAVWeight>& vecWordAVWeight,
               int nCurIndex);
  // Writes a ranking as the result string (see GetKeyWordListEx) and empties
  // the accumulated text.
  const char* GenerateResultString(int nMaxLim, std::vector<_tWordAV>& vecWordAV,
                                   std::vector<_tWordAVWeight>& vecWordAVWeight,
                                   std::vector<_tWordAV>& vecWordAVResult, bool bGetVector,
                                   bool bFormatJson);
  // Writes the words of vecList and the sentences to a text file for
  // inspection. False when the file cannot be written.
  bool Export(std::vector<_tWordAV>& vecList, const char* sFilename);

  // ---- New words (new_words.cc) ----

  // Joins adjacent entries that recur together into candidates (appended to
  // the word list and copied to the new-word list). Returns the size of the
  // new-word list.
  size_t GenerateNewWordList();
  // Tries the candidate made of the words nPrev and nNext seen together nFreq
  // times. -1 when the joined text is black-listed or longer than 40 bytes,
  // otherwise 0 (made or refused).
  int SetNewWord(int nPrev, int nNext, int nFreq);
  // The new-word result string (JSON with bArgumentOutput), at most nMaxLim
  // entries (-1: every candidate up to the weight cut).
  const char* GetNewWordList(bool bArgumentOutput, int nMaxLim);
  // The same, returning the listed candidates as records in rank order.
  std::vector<_tWordAV>& GetNewWordListE(bool bArgumentOutput, int nMaxLim);
  // Empties the statistics for a new batch: word list, new words, sentences,
  // handle sequence, word index and document length. Rankings, elements,
  // score, text and summary stay.
  void Reset();

  // ---- Summary (summary.cc) ----

  // Extractive summary within nLengthLimit bytes (0: none) and dRation of
  // the document length (when above 0). Unless bSkip, keyword scoring runs
  // first. Valid until the next summary or destruction.
  const char* GetSummary(int nLengthLimit, double dRation, bool bSkip);
  void ThresholdFilter();
  void ModifyWordList();
  int ComputeSentWeight(int nLenLimit);
  double GetSentWeight(_tSentenceInfo& sent);

  // ---- Document elements and fingerprint (document_elements.cc) ----

  // Finishes a parsed document: the keyword list (at most 5 entries) into
  // element 3 and, when bSummaryNeeded and the mask asks for it, the summary
  // (at most 400 bytes) into element 8. Returns the element record.
  _tVantrelData* Vantrel(bool bSummaryNeeded);
  // Hash (CHash::Strhash) of the texts of the first six words of the keyword
  // ranking, joined without separator; 0 for an object without words.
  unsigned long FingerPrint() const;

  // ---- Read access ----
  _tVantrelData* GetVantrelData() const { return m_pVantrelData; }
  const std::vector<_tWordAV>& GetWordList() const { return m_vecWordAV; }
  const std::vector<_tWordAVWeight>& GetRanking() const { return m_vecWordAVWeight; }
  const std::vector<_tWordAV>& GetNewWordInfo() const { return m_vecNewWordInfo; }
  const std::vector<int>& GetWordIDList() const { return m_vecWordIDList; }
  const std::vector<_tSentenceInfo>& GetSentences() const { return m_vecSentInfo; }
  const std::string& GetText() const { return m_sText; }
  size_t GetDocLength() const { return m_nDocLength; }
  bool IsEnglish() const { return m_bEnglishText; }
  unsigned int GetFuncRequired() const { return m_nFuncRequired; }
  // Handle of a word of the document (ASCII case ignored), or -1.
  int FindWord(const char* sWord) const;

 private:
  // Adds a new entry for sWord to the index and the word list; returns its
  // handle, -1 when the index refuses the text.
  int AddEntry(const std::string& sWord, _tWordAV&& entry);
  // The sentence-end word's handle, creating its entry when new.
  int SentenceEndHandle();
  // Appends the sentence [nStartPos, nEndPos] with the text of sLine's bytes
  // [nStartByte, nStartByte + nLength).
  void AddSentence(const char* sLine, int nStartPos, int nEndPos, int nStartByte, int nLength);
  // Where the running scan stands: the previous handle and the current
  // sentence's first position and byte.
  struct ScanState {
    int nPrev;
    int nSentPos;
    int nSentByte = 0;
    bool bOnlyBreaks = true;  // the sentence so far holds only sentence-end words
    ScanState(int nEnd, int nPos) : nPrev(nEnd), nSentPos(nPos) {}
    void StartSentence(int nPos, int nByte) {
      nSentPos = nPos;
      nSentByte = nByte;
      bOnlyBreaks = true;
    }
  };
  // The steps a counted word of either scan takes after the sentence
  // bookkeeping: element hooks, its position i of nCount, its sentiment and
  // its neighbours; the word becomes state.nPrev.
  void CountWord(ScanState& state, const char* sLine, int nCount, result_t* result, int i,
                 int nCur, int nPos);
  // Adds the text after the last sentence end of sLine as a sentence.
  void AddLastSentence(const char* sLine, const ScanState& state, int nEnd);
  // False (after logging) once the object holds more than kMaxWordPositions.
  bool BelowWordLimit() const;
  // Element hooks of one occurrence. bMediaPlace: the word lies where media
  // names count. With bAlternatives media, time and user lists exclude each
  // other; otherwise media is tested apart from the other two.
  void ElementHooks(int nHandle, bool bMediaPlace, bool bAlternatives);
  // Adds the word's sentiment score, turned round or strengthened by the
  // words before it (sentiment_negation.h); with bList also to elements 9
  // and 10.
  void Sentiment(int nHandle, bool bList);
  // What the sentiment rules see in the word nBack positions before the one
  // scanned last (sentiment_negation.h); 0 before the first.
  unsigned RolesBefore(size_t nBack);
  // What the sentiment word at position nPos added to the score, taken back
  // (a negation word that turned the word after it round was an operator
  // there): returns it and forgets it, so it is taken back once.
  int TakeBackSentiment(size_t nPos);
  // Counts the neighbours of the word at position nPos (handle nCur, the one
  // before it nPrev). nNext >= 0 is the look-ahead word after a quotation
  // mark, a further right neighbour of nPrev; bLookBehind allows the word
  // before a quotation mark as a further left neighbour of nCur.
  void CountNeighbours(int nPrev, int nCur, int nNext, int nPos, bool bLookBehind);
  // Chooses sentences from the best one (index s) while they fit below
  // nBudget bytes; returns the bytes covered.
  uint64_t SelectSentences(int s, uint64_t nBudget);
  // The summary of a document without chosen sentences: the start of the
  // accumulated text below nBudget bytes, cut before its last comma.
  void SummaryFromText(uint32_t nBudget);
  // Scales the accumulated sentiment score by the number of positions; with
  // bClamp a zero keeps the sign and the result stays within -100..100.
  void NormaliseSentiment(bool bClamp);
  // Appends sText and "#" to element nType unless it is there already or
  // would grow past the limit (nExtra bytes of margin besides the text).
  bool AppendToList(int nType, const std::string& sText, size_t nExtra, bool bDuplicateTest);

  _tVantrelData* m_pVantrelData = nullptr;
  CPDAT* m_pUserDefPos = nullptr;
  int* m_pVecUserPosHandle = nullptr;
  unsigned int m_nFuncRequired = 0;
  bool m_bEntityLists = false;  // places and organisations came from the entities
  int m_nCnWordThreshold = 0;
  bool m_bEnglishText = false;
  std::vector<_tWordAV> m_vecWordAV;
  std::vector<_tWordAVWeight> m_vecWordAVWeight;
  CWordIndex m_index;  // per-document index of word texts
  std::vector<int> m_vecWordIDList;
  // What the last sentiment words added to the score, by position (a ring
  // as deep as the farthest negation word a rule looks back to).
  struct SentimentAdded {
    size_t nPos = static_cast<size_t>(-1);
    int nScore = 0;
  };
  static const size_t kSentimentRing = 8;
  SentimentAdded m_aSentimentAdded[kSentimentRing];
  // What the scans found out about each word, by handle: its score in the
  // sentiment table, valid during scan nScan only (the tables may be
  // replaced between two scans of a batch); the element lists below 32
  // known to hold its text (bit per element), valid during scan
  // nListedScan; and the parts its text plays in the sentiment rules (-1
  // until asked).
  // During Vantrel (request nSteady) also: whether the text is a dictionary
  // word, and the neighbour entropies of the word's freq and lists.
  struct WordFacts {
    uint32_t nScan = 0;
    bool bSentiment = false;
    int nSentiment = 0;
    uint32_t nListedScan = 0;
    uint32_t nListed = 0;
    int nRoles = -1;
    uint32_t nDictRequest = 0;
    bool bDictWord = false;
    uint32_t nEntropyRequest = 0;
    int nEntropyFreq = 0;
    size_t nLeft = 0;
    size_t nRight = 0;
    double dLeft = 0;
    double dRight = 0;
  };
  std::vector<WordFacts> m_vecFacts;  // one for each entry of m_vecWordAV
  uint32_t m_nScan = 0;  // numbers the scans; facts of scan 0 are never valid
  WordFacts& Facts(int nHandle) { return m_vecFacts[nHandle]; }
  // Numbers the Vantrel calls; m_nSteady is the running one's number, 0
  // outside them. The word list's texts, neighbour lists and the
  // dictionaries stay as they are during one (the parse holds the
  // dictionaries), so facts about its words are found once there.
  uint32_t m_nRequests = 0;
  uint32_t m_nSteady = 0;
  // The facts of entry i of vecWordAV while they may be kept: null outside
  // Vantrel and for lists other than the word list.
  WordFacts* SteadyFacts(const std::vector<_tWordAV>& vecWordAV, size_t i);
  // CMainSystem::IsWord of the text of entry i of vecWordAV.
  bool IsDictWord(const std::vector<_tWordAV>& vecWordAV, size_t i);
  // ComputeAVEntropy, taking the neighbour entropies from pFacts (null:
  // none) when they are known there.
  double AVEntropy(_tWordAV& word, WordFacts* pFacts);
  std::string m_sLine;
  std::vector<_tWordAV> m_vecNewWordInfo;
  std::vector<_tWordAVWeight> m_vecNewWordAVWeight;
  std::vector<_tWordAV> m_vecNewWordResult;
  CUnigram* m_pUnigram = nullptr;
  std::vector<_tSentenceInfo> m_vecSentInfo;
  std::string m_sSummary;
  std::string m_sText;
  size_t m_nDocLength = 0;
  std::vector<int> m_vecSelectedWordID;
  CEnglish* m_pEnglishParser = nullptr;

  // Where the author markers first occur in the accumulated text (photo
  // marks: every occurrence), valid while the text keeps nTextSize bytes.
  struct AuthorMarks {
    size_t nTextSize = static_cast<size_t>(-1);
    size_t nReporter = 0;
    size_t nAuthor = 0;
    size_t nIntern = 0;
    std::vector<size_t> vecPhoto;
  };
  // Appends a scanned line and a blank to the accumulated text, emptying it
  // first once it is longer than kMaxTextBytes.
  void AppendText(const char* sLine, size_t nLen);
  void ClearText();
  const AuthorMarks& Marks();
  AuthorMarks m_marks;
  // Joined texts that SetNewWord refused for want of adjacent occurrences.
  std::unordered_set<std::string> m_setRefused;
  // Work state of the running scan.
  std::string m_sWord;
  size_t m_nLineLen = 0;
  int m_nCurPosId = 255;  // tag id of the word GetWord counted last
};

#endif  // KAVEL_DOCUMENT_KEY_WORD_FINDER_H_
