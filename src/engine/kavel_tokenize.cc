// Word-level calls of the engine interface: the finer split of a word, the
// base form of an English word and the token list for retrieval.
#include <json/json.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/buffer_manager.h"
#include "engine/caller_text.h"
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "english/english.h"
#include "lexicon/pdat.h"
#include "segment/engine_globals.h"
#include "text/gbk_char.h"

namespace {
// Longest piece of a finer split, in bytes.
const int kFinerPieceLimit = 6;

// The finer split in the caller's encoding, pieces separated by chSeparator
// ('#' for GBK callers, a blank otherwise); empty when the word has none.
std::string FinerSplit(const char* sWord, char* pSeparator) {
  *pSeparator = g_pCodeTranslator != nullptr ? ' ' : '#';
  // The separator is set before this early return, so the caller gets it even when there is no
  // split.
  if (g_pCoreDict == nullptr || sWord == nullptr || sWord[0] == 0) return std::string();
  const std::string sGBK = CallerToGBK(sWord);
  char* sSplit = nullptr;
  int nSplitSize = 0;
  std::string sResult;
  // The split is kept only when segmentation succeeded and the whole word does not appear inside
  // it; a word left in one piece therefore gives an empty result.
  if (g_pCoreDict->MMSegment(sGBK.c_str(), nullptr, nullptr, &sSplit, &nSplitSize, false, true,
                             kFinerPieceLimit, '#') >= 0 &&
      sSplit != nullptr && strstr(sSplit, sGBK.c_str()) == nullptr)
    sResult = sSplit;
  // MMSegment's buffer is released with free whatever the outcome of the call.
  free(sSplit);
  // With no translator the caller uses GBK and gets the '#'-separated pieces as they are;
  // otherwise the text is converted first and every '#' then becomes a blank.
  if (sResult.empty() || g_pCodeTranslator == nullptr) return sResult;
  sResult = GBKToCaller(sResult);
  for (char& c : sResult)
    if (c == '#') c = ' ';
  return sResult;
}

// The count is in characters, not bytes, with the last argument true only for encoding type 1, so
// token begin and end values are character positions.
int CharCount(const std::string& sText) {
  size_t nSingle = 0;
  size_t nMulti = 0;
  return CharStat(sText.c_str(), nSingle, nMulti, g_nEncodeType == 1);
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The indented form of the JSON library's styled writer, the form users of
// the token list read.
std::string StyledJson(const Json::Value& value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Json::StyledWriter writer;
  return writer.write(value);
#pragma GCC diagnostic pop
}

Json::Value Token(const std::string& sText, int nBegin, int nEnd, const char* sPOS) {
  Json::Value token;
  token["text"] = sText;
  token["begin"] = nBegin;
  token["end"] = nEnd;
  token["pos"] = sPOS;
  return token;
}
}  // namespace

const char* KAVEL_FinerSegment(const char* sLine) {
  if (!g_bActive) return nullptr;
  try {
    char chSeparator = 0;
    // Only the split text is returned, with whichever separator FinerSplit chose.
    return KeepCopy(FinerSplit(sLine, &chSeparator));
  } catch (...) {
    return KeepCopy("", 0);
  }
}

const char* KAVEL_GetEngWordOrign(const char* sWord) {
  if (!g_bActive || sWord == nullptr) return nullptr;
  try {
    const char* sBase = GetEngWordOrign(sWord);
    if (sBase == nullptr) return nullptr;
    std::string sCopy(sBase);
    // Only a first letter from A to Z is lowered, so a base form "Go" is returned as "go".
    if (!sCopy.empty() && sCopy[0] >= 'A' && sCopy[0] <= 'Z') sCopy[0] = sCopy[0] - 'A' + 'a';
    return KeepCopy(sCopy);
  } catch (...) {
    return nullptr;
  }
}

const char* KAVEL_Tokenizer4IR(const char* sLine) {
  if (!g_bActive || sLine == nullptr) return KeepCopy("", 0);
  try {
    // A leading UTF-8 byte-order mark is skipped so that record offsets index the text after it.
    if (strncmp(sLine, "\xEF\xBB\xBF", 3) == 0) sLine += 3;
    int nCount = 0;
    // The public call leases its own worker and uses the user dictionary.
    const result_t* pRecords = KAVEL_ParagraphProcessA(sLine, &nCount, true);
    if (pRecords == nullptr || nCount <= 0) return KeepCopy("", 0);
    const size_t nLen = strlen(sLine);
    Json::Value tokens(Json::arrayValue);
    int nPos = 0;
    for (int k = 0; k < nCount; ++k) {
      const result_t& record = pRecords[k];
      // A record whose byte range falls outside the line is skipped and does not move the
      // position.
      if (record.start < 0 || record.length <= 0 ||
          static_cast<size_t>(record.start) + record.length > nLen)
        continue;
      const std::string sWord(sLine + record.start, record.length);
      // A word starting with a blank gives no token but still advances the position by its byte
      // length.
      if (IsBlankByte(sWord[0])) {
        nPos += record.length;
        continue;
      }
      const int nBegin = nPos;
      // The word's token comes first, then its finer pieces with an empty pos laid end to end from
      // the same begin; a 4-character word at 10 split into two 2-character pieces gives 10 to 14,
      // then 10 to 12 and 12 to 14.
      tokens.append(Token(sWord, nBegin, nBegin + CharCount(sWord), record.sPOS));
      char chSeparator = 0;
      const std::string sPieces = FinerSplit(sWord.c_str(), &chSeparator);
      int nPieceBegin = nBegin;
      size_t nFrom = 0;
      while (nFrom < sPieces.size()) {
        size_t nTo = sPieces.find(chSeparator, nFrom);
        if (nTo == std::string::npos) nTo = sPieces.size();
        // Adjacent separators would give an empty piece, which is skipped without moving the piece
        // position.
        if (nTo > nFrom) {
          const std::string sPiece = sPieces.substr(nFrom, nTo - nFrom);
          const int nPieceEnd = nPieceBegin + CharCount(sPiece);
          tokens.append(Token(sPiece, nPieceBegin, nPieceEnd, ""));
          nPieceBegin = nPieceEnd;
        }
        nFrom = nTo + 1;
      }
      // The position moves by the word's character count whatever its pieces were.
      nPos = nBegin + CharCount(sWord);
    }
    // A line with no tokens gives an empty string rather than an empty JSON array.
    if (tokens.empty()) return KeepCopy("", 0);
    return KeepCopy(StyledJson(tokens));
  } catch (...) {
    return KeepCopy("", 0);
  }
}
