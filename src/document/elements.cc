// The element lists of a document: appending names, authors and persons.
#include <algorithm>
#include <cstring>
#include <string>

#include "document/key_word_finder.h"
#include "text/gbk_search.h"

namespace {
const char kReporter[] = "\xBC\xC7\xD5\xDF";     // "记者"
const char kAuthor[] = "\xD7\xF7\xD5\xDF";       // "作者"
const char kIntern[] = "\xCA\xB5\xCF\xB0\xC9\xFA";  // "实习生"
const char kPhoto[] = "\xC9\xE3";                // "摄"
// Starting distance, above the 10 that counts as authorship; a marker must come closer than it to
// count.
const long kNoMarker = 1000;
}  // namespace

void CKeyWordFinder::AppendText(const char* sLine, size_t nLen) {
  // The text is emptied before appending, so after a long run it may hold just this line and its
  // blank.
  if (m_sText.size() > kMaxTextBytes) ClearText();
  m_sText.append(sLine, nLen);
  m_sText.push_back(' ');
}

void CKeyWordFinder::ClearText() {
  m_sText.clear();
  // -1 never equals a real size, so the next Marks() call searches again.
  m_marks.nTextSize = static_cast<size_t>(-1);
}

const CKeyWordFinder::AuthorMarks& CKeyWordFinder::Marks() {
  // The text size is the cache key; the marks are searched again only when it changed.
  if (m_marks.nTextSize == m_sText.size()) return m_marks;
  m_marks.nTextSize = m_sText.size();
  m_marks.nReporter = GbkFind(m_sText, kReporter);
  m_marks.nAuthor = GbkFind(m_sText, kAuthor);
  m_marks.nIntern = GbkFind(m_sText, kIntern);
  m_marks.vecPhoto.clear();
  // n + 2 steps past the two-byte mark; offsets come out ascending, which the lower_bound in
  // RecognizeAuthor needs.
  for (size_t n = GbkFind(m_sText, kPhoto); n != std::string::npos;
       n = GbkFind(m_sText, kPhoto, n + 2))
    m_marks.vecPhoto.push_back(n);
  return m_marks;
}

const char* CKeyWordFinder::GetExtractElement(int nType) const {
  return m_pVantrelData->GetElement(nType);
}

bool CKeyWordFinder::AppendToList(int nType, const std::string& sText, size_t nExtra,
                                  bool bDuplicateTest) {
  char* pElement = m_pVantrelData->GetElement(nType);
  if (pElement == nullptr || sText.empty()) return false;
  const size_t nLen = strlen(pElement);
  // The test is a substring search, so a text inside a longer listed entry counts as already
  // present.
  if (bDuplicateTest && GbkFind(pElement, nLen, sText.data(), sText.size()) != std::string::npos)
    return false;
  if (nLen + sText.size() + nExtra > _tVantrelData::kListLimit) return false;
  memcpy(pElement + nLen, sText.data(), sText.size());
  // The "#" and the NUL take the two bytes after the text, which the limit test must leave room
  // for.
  pElement[nLen + sText.size()] = '#';
  pElement[nLen + sText.size() + 1] = 0;
  return true;
}

void CKeyWordFinder::SetExtractName(int nType, int nCurHandle, int nScore) {
  if (nCurHandle < 0 || static_cast<size_t>(nCurHandle) >= m_vecWordAV.size()) return;
  const _tWordAV& w = m_vecWordAV[nCurHandle];
  char* pElement = m_pVantrelData->GetElement(nType);
  if (pElement == nullptr) return;
  // A list only grows, so a word once found in it stays there: the scan
  // remembers that instead of searching the list again.
  WordFacts& facts = Facts(nCurHandle);
  // Listed bits from an earlier scan are dropped once a new scan starts.
  if (facts.nListedScan != m_nScan) {
    facts.nListedScan = m_nScan;
    facts.nListed = 0;
  }
  // Elements 32 and up get no bit, so they are never remembered and always searched again.
  const uint32_t nBit = nType < 32 ? 1u << nType : 0;
  if (facts.nListed & nBit) return;
  const size_t nLen = strlen(pElement);
  // The margin covers the tag length and 10 more bytes besides the word.
  if (nLen + w.word.size() + w.pos.size() + 10 > _tVantrelData::kListLimit) return;
  if (GbkFind(pElement, nLen, w.word.data(), w.word.size()) != std::string::npos) {
    facts.nListed |= nBit;
    return;
  }
  std::string sEntry = w.word;
  // Positive and negative lists carry the score, e.g. score 3 gives "word/3#".
  if (nType == EXTRACT_POSITIVE || nType == EXTRACT_NEGATIVE) {
    sEntry += '/';
    sEntry += std::to_string(nScore);
  }
  // The bit is only set on success, so a refused append is tried again next time.
  if (AppendToList(nType, sEntry, 1, false)) facts.nListed |= nBit;
}

void CKeyWordFinder::RecognizeAuthor(std::vector<_tWordAV>& vecWordAV, int i) {
  if (i < 0 || static_cast<size_t>(i) >= vecWordAV.size()) return;
  const std::string& sName = vecWordAV[i].word;
  if (m_nFuncRequired & FUNC_PERSON) AppendToList(EXTRACT_PERSON, sName, 1, true);
  // Only authorship needs the name's place in the text.
  if (!(m_nFuncRequired & FUNC_AUTHOR)) return;
  const size_t nName = GbkFind(m_sText, sName);
  const bool bFound = nName != std::string::npos;
  long d = kNoMarker;
  if (bFound) {
    // Marker offsets are those of first occurrences; differences are signed.
    const AuthorMarks& marks = Marks();
    const long nAt = static_cast<long>(nName);
    // E.g. a reporter marker at byte 10 and the name at 16 give 16 - 10 = 6 < 1000, so d = 6 - 4 =
    // 2 (the marker's 4 bytes taken off).
    if (marks.nReporter != std::string::npos && nAt - static_cast<long>(marks.nReporter) < d)
      d = nAt - static_cast<long>(marks.nReporter) - 4;
    if (marks.nAuthor != std::string::npos && nAt - static_cast<long>(marks.nAuthor) < d)
      d = nAt - static_cast<long>(marks.nAuthor) - 4;
    // The intern marker is 6 bytes long and is only tried while d is still positive.
    if (d > 0 && marks.nIntern != std::string::npos && nAt - static_cast<long>(marks.nIntern) < d)
      d = nAt - static_cast<long>(marks.nIntern) - 6;
    // The first photo mark from the start of the name on.
    auto it = std::lower_bound(marks.vecPhoto.begin(), marks.vecPhoto.end(), nName);
    // Here d is the distance from the name's start forward to the first photo mark at or after it.
    if (d > 0 && it != marks.vecPhoto.end() && static_cast<long>(*it) - nAt < d)
      d = static_cast<long>(*it) - nAt;
  }
  const bool bNoAuthor = m_pVantrelData->GetElement(EXTRACT_AUTHOR)[0] == 0;
  // Author when d lies in 0..10, or, with the author list still empty, the name starts within the
  // first 30 bytes or less than 20 bytes before the text's end.
  const bool bAuthor = (d >= 0 && d <= 10) || (bFound && nName <= 29 && bNoAuthor) ||
                       (bFound && nName + 20 > m_sText.size() && bNoAuthor);
  if (bAuthor) AppendToList(EXTRACT_AUTHOR, sName, 1, false);
}
