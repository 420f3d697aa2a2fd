/*
 * Turns input pieces into output text. Words picks each piece's encoding and prepares its text for
 * the engine, with a map of offsets back to the piece when the engine reads GBK. It then runs the
 * processor and splits the piece into words that cover every byte. Format writes those words as
 * plain text or JSON, passes entity items to a BatchEntities and ends the line on its last piece.
 * InputRange maps every engine offset back to piece bytes.
 */
#include "programs/kavel_segment/piece_output.h"

#include <cstring>

#include "encoding/code_detect.h"
#include "entity/entity_model.h"
#include "programs/kavel_segment/json_writer.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// Anything detected as other than UTF-8, Big5 or UTF-16LE is read as GBK.
TextCode CodeOfDetected(_enCodeType nType) {
  switch (nType) {
    case kCodeTypeUtf8: return TextCode::kUtf8;
    case kCodeTypeBig5: return TextCode::kBig5;
    case kCodeTypeUtf16Le: return TextCode::kUtf16Le;
    default: return TextCode::kGbk;
  }
}

// Codes 1 and 4 are UTF-8 and 2 is Big5; any other code, 0 and 3 included, is read as GBK.
TextCode CodeOfEncoding(int nEncoding) {
  switch (nEncoding) {
    case 1:
    case 4: return TextCode::kUtf8;
    case 2: return TextCode::kBig5;
    default: return TextCode::kGbk;
  }
}
}  // namespace

bool EngineReadsGbk(const OutputOptions& options) {
  return options.bBridge || options.nEncoding == 0 || options.nEncoding == -1;
}

int EngineEncoding(const OutputOptions& options) {
  return EngineReadsGbk(options) ? 0 : options.nEncoding;
}

ReaderMode ReaderModeFor(const OutputOptions& options) {
  ReaderMode mode;
  const int nCode = options.bBridge ? 1 : options.nEncoding;
  mode.nCut = nCode == -1 ? ReaderMode::kDetect
                          : (nCode == 1 || nCode == 4 ? ReaderMode::kUtf8 : ReaderMode::kDoubleByte);
  // Byte-order marks are honoured only where the input may be UTF-8: auto, 1 and 4.
  mode.bUtf8Bom = mode.bUtf16 = nCode == -1 || nCode == 1 || nCode == 4;
  return mode;
}

TextCode InputCodeOf(const OutputOptions& options, const InputPiece& piece) {
  // Text decoded from UTF-16 is UTF-8 whatever -e says. With auto, each piece is detected on its
  // own.
  if (options.bBridge || piece.bFromUtf16) return TextCode::kUtf8;
  if (options.nEncoding != -1) return CodeOfEncoding(options.nEncoding);
  return CodeOfDetected(DetectTextCode(piece.sText.data(), piece.sText.size()));
}

const std::vector<PieceOutput::Word>& PieceOutput::Words(const InputPiece& piece) {
  const std::string& sText = piece.sText;
  const TextCode nCode = m_nCode = InputCodeOf(m_options, piece);
  m_bMapped = EngineReadsGbk(m_options);
  m_bAsIs = false;
  // Input bytes are copied out unchanged only when LineForEngine returns true for UTF-8 text;
  // otherwise AppendText converts them from nCode.
  if (m_bMapped)
    m_bAsIs = LineForEngine(sText.data(), sText.size(), nCode, m_sEngineText, m_vecOffset) &&
              nCode == TextCode::kUtf8;
  else WithoutNul(sText.data(), sText.size(), m_sEngineText);
  const bool bEntities = WritesEntities(m_options);
  // Set before CollectWords, because its ProcessA run produces the spans that AddEntities reads
  // afterwards.
  m_pSystem->SetEntityOutput(bEntities);
  CollectWords(piece, m_sEngineText.c_str());
  return m_vecWords;
}

void PieceOutput::Format(const InputPiece& piece, std::string& sOut, BatchEntities& entities) {
  Words(piece);
  const TextCode nCode = m_nCode;
  const bool bEntities = WritesEntities(m_options);
  if (bEntities) {
    entities.PieceStart(piece.nOffset == 0);
    AddEntities(piece, nCode, entities);
  }
  const bool bWords = m_options.bJson || !m_options.bEntities;
  // The object opens on a line's first piece only. Later pieces extend its words array, and the
  // last piece closes it.
  if (m_options.bJson && piece.nOffset == 0) {
    sOut += '{';
    if (!m_options.sFile.empty()) {
      sOut += "\"file\":";
      AppendJsonString(m_options.sFile.data(), m_options.sFile.size(), sOut);
      sOut += ',';
    }
    sOut += "\"line\":";
    AppendJsonInt(piece.nLine, sOut);
    sOut += ",\"words\":[";
  }
  if (bWords)
    for (size_t k = 0; k < m_vecWords.size(); ++k)
      AppendWord(piece, m_vecWords[k], nCode, k == 0 && piece.nOffset == 0, sOut);
  if (!piece.bLineEnd) return;
  const char* sLineEnd = piece.bCrLf ? "\r\n" : "\n";
  if (m_options.bJson) sOut += ']';
  if (bEntities) entities.LineEnd(sLineEnd, sOut);
  else sOut += sLineEnd;
}

// For example, start -3 and end 50 on a 40-byte engine text clamp to 0 and 40. They then pass
// through m_vecOffset when mapped and are clamped again to the piece.
void PieceOutput::InputRange(const InputPiece& piece, int& nStart, int& nEnd) const {
  const int nEngineLen = static_cast<int>(m_sEngineText.size());
  const int nLen = static_cast<int>(piece.sText.size());
  nStart = nStart < 0 ? 0 : (nStart > nEngineLen ? nEngineLen : nStart);
  nEnd = nEnd < nStart ? nStart : (nEnd > nEngineLen ? nEngineLen : nEnd);
  if (m_bMapped) {
    nStart = m_vecOffset[nStart];
    nEnd = m_vecOffset[nEnd];
  }
  if (nEnd > nLen) nEnd = nLen;
  if (nStart > nEnd) nStart = nEnd;
}

void PieceOutput::AddEntities(const InputPiece& piece, TextCode nCode, BatchEntities& entities) {
  int nCount = 0;
  const result_t* pRecords = m_pSystem->GetResult(&nCount);
  for (const EntitySpan& span : m_pSystem->GetEntities()) {
    // Spans whose word indices fall outside the result, or run backwards, are skipped.
    if (span.nFirst < 0 || span.nLast >= nCount || span.nFirst > span.nLast) continue;
    int nStart, nEnd;
    EntityBytes(span, pRecords, &nStart, &nEnd);
    InputRange(piece, nStart, nEnd);
    if (nEnd <= nStart) continue;
    m_sWord.clear();
    AppendText(piece, nStart, nEnd, nCode, m_sWord);
    const char* sType = EntityTypeName(span.nType);
    m_sItem.clear();
    if (m_options.bJson) {
      m_sItem += "{\"text\":";
      AppendJsonString(m_sWord.data(), m_sWord.size(), m_sItem);
      m_sItem += ",\"type\":\"";
      m_sItem += sType;
      m_sItem += "\",\"start\":";
      // Positions count from the start of the line, not of the piece.
      AppendJsonInt(piece.nOffset + nStart, m_sItem);
      m_sItem += ",\"length\":";
      AppendJsonInt(nEnd - nStart, m_sItem);
      m_sItem += '}';
    } else {
      m_sItem += m_sWord;
      m_sItem += '/';
      m_sItem += sType;
    }
    entities.AddItem(m_sItem);
  }
}

// Words cover the piece with no gap or overlap. On 10 bytes, records [0,3), [2,5) and [7,9) give
// the words [0,3), [3,5) with the second record, [5,7) bare, [7,9) and [9,10) bare.
void PieceOutput::CollectWords(const InputPiece& piece, const char* sEngineText) {
  m_vecWords.clear();
  const int nLen = static_cast<int>(piece.sText.size());
  // An empty piece, such as a blank line, is not processed and has no words.
  if (nLen == 0) return;
  const int nCount = m_pSystem->ProcessA(sEngineText, m_sTrans, m_options.bTag, true, false);
  const result_t* pRecords = m_pSystem->GetResult(nullptr);
  int nCovered = 0;
  for (int r = 0; r < nCount; ++r) {
    const result_t& record = pRecords[r];
    int nStart = record.start;
    int nEnd = record.length < 0 ? record.start : record.start + record.length;
    InputRange(piece, nStart, nEnd);
    if (nEnd <= nCovered) continue;  // pieces of a word written already
    if (nStart > nCovered) m_vecWords.push_back({nCovered, nStart, nullptr});
    if (nStart < nCovered) nStart = nCovered;
    m_vecWords.push_back({nStart, nEnd, &record});
    nCovered = nEnd;
  }
  if (nCovered < nLen) m_vecWords.push_back({nCovered, nLen, nullptr});
}

void PieceOutput::AppendText(const InputPiece& piece, int nStart, int nEnd, TextCode nCode,
                             std::string& sOut) const {
  const char* pText = piece.sText.data() + nStart;
  const size_t nLen = static_cast<size_t>(nEnd - nStart);
  if (m_bAsIs) sOut.append(pText, nLen);
  else AppendUtf8(pText, nLen, nCode, sOut);
}

void PieceOutput::AppendWord(const InputPiece& piece, const Word& word, TextCode nCode,
                             bool bFirst, std::string& sOut) {
  const result_t* pRecord = word.pRecord;
  // Bare words, and every word under --no-tag, have an empty part of speech: "" in JSON, and no
  // delimiter in plain text.
  const char* sPOS = pRecord != nullptr && m_options.bTag ? pRecord->sPOS : "";
  if (!m_options.bJson) {
    AppendText(piece, word.nStart, word.nEnd, nCode, sOut);
    if (sPOS[0] != 0) {
      // Only the first character of the delimiter and boundary strings is written.
      if (!g_sPOSDelimiter.empty()) sOut += g_sPOSDelimiter[0];
      sOut += sPOS;
    }
    if (!g_sWordBoundary.empty()) sOut += g_sWordBoundary[0];
    return;
  }
  m_sWord.clear();
  AppendText(piece, word.nStart, word.nEnd, nCode, m_sWord);
  if (!bFirst) sOut += ',';
  sOut += "{\"word\":";
  AppendJsonString(m_sWord.data(), m_sWord.size(), sOut);
  sOut += ",\"pos\":";
  AppendJsonString(sPOS, strlen(sPOS), sOut);
  sOut += ",\"start\":";
  AppendJsonInt(piece.nOffset + word.nStart, sOut);
  sOut += ",\"length\":";
  AppendJsonInt(word.nEnd - word.nStart, sOut);
  if (m_options.bJsonShort) {
    sOut += '}';
    return;
  }
  sOut += ",\"id\":";
  // Bare words get id -1, type 0 and weight 0.
  AppendJsonInt(pRecord != nullptr ? pRecord->word_ID : -1, sOut);
  sOut += ",\"type\":";
  AppendJsonInt(pRecord != nullptr ? pRecord->word_type : 0, sOut);
  sOut += ",\"weight\":";
  AppendJsonInt(pRecord != nullptr ? pRecord->weight : 0, sOut);
  sOut += '}';
}
