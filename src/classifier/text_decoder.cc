/*
 * Turns GBK or UTF-8 bytes into Unicode code points, one chunk at a time. CGbkTable parses its
 * text table into a flat array of 126 rows of 190 entries, which DecodeGbk reads through Lookup.
 * CTextDecoder keeps the bytes of a character cut by the end of a chunk in m_sCarry and joins them
 * to the next chunk, so Finish must follow the last chunk and Reset must come before a new stream.
 * Any byte that does not start a valid character becomes kInvalidChar and moves decoding on by one
 * byte.
 */
#include "classifier/text_decoder.h"

#include <cstring>

#include "classifier/platform_file.h"

namespace kaveltc {

namespace {
// The value of a hex digit, -1 for any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one hex field at *pPos; false when none is there or it is too long.
bool ReadHex(const std::string& sLine, size_t* pPos, uint32_t* pValue) {
  // Blanks and tabs before the field are skipped, so the lead byte and the codes may be separated
  // by either.
  size_t i = *pPos;
  while (i < sLine.size() && (sLine[i] == ' ' || sLine[i] == '\t')) ++i;
  const size_t nStart = i;
  uint32_t v = 0;
  while (i < sLine.size() && HexValue(sLine[i]) >= 0) {
    // Allows six digits, enough for 10FFFF; a seventh digit fails, even when it is a leading zero.
    if (i - nStart >= 6) return false;
    v = v * 16 + static_cast<uint32_t>(HexValue(sLine[i]));
    ++i;
  }
  // When no digit is found, *pPos is left unchanged.
  if (i == nStart) return false;
  *pPos = i;
  *pValue = v;
  return true;
}
}  // namespace

bool CGbkTable::Load(const std::string& sPath, bool bUtf8Names, std::string* pError) {
  std::string sText;
  if (!ReadWholeFile(sPath, bUtf8Names, &sText)) {
    *pError = "Cannot open file " + sPath;
    return false;
  }
  return Parse(sText, sPath, pError);
}

bool CGbkTable::Parse(const std::string& sText, const std::string& sName, std::string* pError) {
  // Cleared first and built in a local vector that is swapped in only at the end, so every failure
  // leaves the table empty.
  m_vecCodes.clear();
  // 126 × 190 = 23940 entries, all preset to kInvalidChar.
  std::vector<uint32_t> vecCodes(static_cast<size_t>(kGbkLeadCount) * kGbkTrailCount, kInvalidChar);
  // The lead on each line must equal nNextLead, so rows come in strict order from 0x81 with no
  // gaps or repeats, and the row index below stays in range.
  int nNextLead = 0x81;
  int nLine = 0;
  size_t nPos = 0;
  auto fail = [&](const char* sWhat) {
    *pError = "Damaged GBK table " + sName + " at line " + std::to_string(nLine) + ": " + sWhat;
    return false;
  };
  std::string sLine;
  while (NextTableLine(sText, &nPos, &nLine, &sLine)) {
    size_t i = 0;
    uint32_t nLead = 0;
    if (!ReadHex(sLine, &i, &nLead) || static_cast<int>(nLead) != nNextLead) {
      return fail("lead bytes must run from 81 to FE in order");
    }
    uint32_t* pRow = &vecCodes[static_cast<size_t>(nLead - 0x81) * kGbkTrailCount];
    for (int k = 0; k < kGbkTrailCount; ++k) {
      uint32_t nCode = 0;
      // Each row needs exactly 190 codes; 0 marks a code with no character, and any value above
      // 0x10FFFF fails.
      if (!ReadHex(sLine, &i, &nCode) || nCode > 0x10FFFF) return fail("expected 190 code points");
      pRow[k] = nCode == 0 ? kInvalidChar : nCode;
    }
    while (i < sLine.size() && (sLine[i] == ' ' || sLine[i] == '\t')) ++i;
    // Trailing blanks are allowed; anything else after the 190th code fails.
    if (i != sLine.size()) return fail("extra text after 190 code points");
    ++nNextLead;
  }
  // Requires all 126 rows; an empty text fails here.
  if (nNextLead != 0xFF) {
    *pError = "Damaged GBK table " + sName + ": it ends before lead byte FE";
    return false;
  }
  m_vecCodes.swap(vecCodes);
  return true;
}

uint32_t CGbkTable::Lookup(unsigned char nLead, unsigned char nTrail) const {
  // An empty table maps every double-byte code to kInvalidChar.
  if (m_vecCodes.empty() || nLead < 0x81 || nLead > 0xFE || nTrail < 0x40 || nTrail > 0xFE ||
      nTrail == 0x7F) {
    return kInvalidChar;
  }
  // Trails 0x40..0x7E map to columns 0..62, and 0x80..0xFE to 63..189, skipping 0x7F; for example
  // 0x80 gives 63 and 0xFE gives 189.
  const int nCol = nTrail < 0x7F ? nTrail - 0x40 : nTrail - 0x41;
  return m_vecCodes[static_cast<size_t>(nLead - 0x81) * kGbkTrailCount + nCol];
}

// Example: UTF-8 E4 B8 AD split after E4. The first call keeps E4 as carry. The next call joins E4
// B8 AD, Run uses 3 bytes, nSkip is 2, and decoding of that chunk continues after B8 AD.
void CTextDecoder::Decode(const char* pBytes, size_t nLen, std::vector<uint32_t>* pOut) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pBytes);
  if (!m_sCarry.empty()) {
    // Complete the character cut by the previous chunk. A character has at
    // most four bytes, so four more bytes settle it unless the input ends.
    const size_t nTake = nLen < 4 ? nLen : 4;
    std::string sJoin = m_sCarry;
    sJoin.append(pBytes, nTake);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(sJoin.data());
    const size_t nUsed = Run(q, sJoin.size(), pOut, false);
    // The carry holds only the cut character's lead and continuation bytes, so this happens only
    // when the chunk is too short to finish it. nTake then equals nLen, so the whole chunk moves
    // into the carry and no byte is lost.
    if (nUsed < m_sCarry.size()) {
      m_sCarry = sJoin.substr(nUsed);
      return;
    }
    // Run stops before a new character cut at the end of sJoin, so those bytes are not counted in
    // nSkip and are decoded again from the chunk itself.
    const size_t nSkip = nUsed - m_sCarry.size();
    m_sCarry.clear();
    p += nSkip;
    nLen -= nSkip;
  }
  const size_t nUsed = Run(p, nLen, pOut, false);
  // The unconsumed tail, at most three bytes in UTF-8 and one in GBK, becomes the carry.
  m_sCarry.assign(reinterpret_cast<const char*>(p) + nUsed, nLen - nUsed);
}

void CTextDecoder::Finish(std::vector<uint32_t>* pOut) {
  if (!m_sCarry.empty()) {
    // With bFinal set, each byte of a cut character becomes its own kInvalidChar: a carry of E4 B8
    // gives two.
    Run(reinterpret_cast<const unsigned char*>(m_sCarry.data()), m_sCarry.size(), pOut, true);
    m_sCarry.clear();
  }
}

size_t CTextDecoder::Run(const unsigned char* p, size_t n, std::vector<uint32_t>* pOut,
                         bool bFinal) {
  return m_bUtf8 ? DecodeUtf8(p, n, pOut, bFinal) : DecodeGbk(p, n, pOut, bFinal);
}

// Returns the bytes consumed; a character cut at the end stays unconsumed
// unless bFinal.
size_t CTextDecoder::DecodeUtf8(const unsigned char* p, size_t n, std::vector<uint32_t>* pOut,
                                bool bFinal) {
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      pOut->push_back(c);
      ++i;
      continue;
    }
    size_t nLen = 0;
    uint32_t v = 0;
    uint32_t nMin = 0;
    // C0, C1 and F5..FF never start a character; nMin rejects overlong forms, for example E0 80 80
    // decodes to 0, below 0x800.
    if (c >= 0xC2 && c <= 0xDF) { nLen = 2; v = c & 0x1F; nMin = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { nLen = 3; v = c & 0x0F; nMin = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { nLen = 4; v = c & 0x07; nMin = 0x10000; }
    if (nLen == 0) {
      pOut->push_back(kInvalidChar);
      ++i;
      continue;
    }
    size_t k = 1;
    // Stops at the first byte that is not a continuation byte, or at the chunk's end.
    for (; k < nLen && i + k < n; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) break;
      v = (v << 6) | (p[i + k] & 0x3F);
    }
    // Returning i leaves the lead and its continuation bytes for the carry.
    if (k < nLen && i + k == n && !bFinal) break;  // cut by the chunk's end
    // Only the lead is consumed, so the following bytes are retried as starts. Surrogates fail
    // too: ED A0 80 gives three kInvalidChar.
    if (k < nLen || v < nMin || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
      pOut->push_back(kInvalidChar);
      ++i;
      continue;
    }
    pOut->push_back(v);
    i += nLen;
  }
  return i;
}

size_t CTextDecoder::DecodeGbk(const unsigned char* p, size_t n, std::vector<uint32_t>* pOut,
                               bool bFinal) {
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      pOut->push_back(c);
      ++i;
    } else if (c == 0x80 || c == 0xFF) {
      pOut->push_back(kInvalidChar);
      ++i;
    } else if (i + 1 == n) {
      // A lead byte at the chunk's end waits in the carry for its trail byte unless this is the
      // final flush.
      if (!bFinal) break;
      pOut->push_back(kInvalidChar);
      ++i;
    } else {
      const uint32_t v = m_pGbk != nullptr ? m_pGbk->Lookup(c, p[i + 1]) : kInvalidChar;
      pOut->push_back(v);
      // A lead byte with a trail byte outside GBK's range stands alone, so
      // an ASCII byte after it is not swallowed.
      i += (p[i + 1] >= 0x40 && p[i + 1] != 0x7F && p[i + 1] != 0xFF) ? 2 : 1;
    }
  }
  return i;
}

}  // namespace kaveltc
