// Decoding of GBK and UTF-8 bytes into Unicode code points for the
// classification library. The GBK table is data: it is read from the
// library's data directory, so the library carries no conversion tables of
// its own and behaves the same on every platform.
#ifndef KAVEL_CLASSIFIER_TEXT_DECODER_H_
#define KAVEL_CLASSIFIER_TEXT_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kaveltc {

// Code point given for bytes that do not form a character of the encoding.
constexpr uint32_t kInvalidChar = 0xFFFD;

// GBK double-byte codes: lead 0x81..0xFE, trail 0x40..0xFE without 0x7F.
constexpr int kGbkLeadCount = 0xFE - 0x81 + 1;
constexpr int kGbkTrailCount = 0xFE - 0x40;  // 190

// The GBK to Unicode table. Text form, one line per lead byte in order:
//   <lead byte, 2 hex digits> TAB <190 code points in hex, blank-separated>
// where 0 marks a code without a character; lines starting with "#" and
// empty lines are comments. Load() checks every line and count; on failure
// it returns false with a message naming the file and line, and the table
// is left empty.
class CGbkTable {
 public:
  // bUtf8Names: see platform_file.h.
  bool Load(const std::string& sPath, bool bUtf8Names, std::string* pError);
  bool Parse(const std::string& sText, const std::string& sName, std::string* pError);
  bool Empty() const { return m_vecCodes.empty(); }
  // The code point of a double-byte code, kInvalidChar when it has none.
  uint32_t Lookup(unsigned char nLead, unsigned char nTrail) const;

 private:
  std::vector<uint32_t> m_vecCodes;  // kGbkLeadCount * kGbkTrailCount
};

// Decodes one chunk of bytes, appending code points to *pOut. A character
// cut by the end of the chunk is kept in the decoder and completed by the
// next chunk; Finish() flushes it as kInvalidChar. Invalid bytes become
// kInvalidChar one byte at a time, so decoding always moves forward. A
// byte-order mark is the caller's business.
class CTextDecoder {
 public:
  // pGbk is used when bUtf8 is false and must outlive the decoder.
  CTextDecoder(bool bUtf8, const CGbkTable* pGbk) : m_bUtf8(bUtf8), m_pGbk(pGbk) {}
  void Decode(const char* pBytes, size_t nLen, std::vector<uint32_t>* pOut);
  void Finish(std::vector<uint32_t>* pOut);
  void Reset() { m_sCarry.clear(); }

 private:
  size_t Run(const unsigned char* p, size_t n, std::vector<uint32_t>* pOut, bool bFinal);
  size_t DecodeUtf8(const unsigned char* p, size_t n, std::vector<uint32_t>* pOut, bool bFinal);
  size_t DecodeGbk(const unsigned char* p, size_t n, std::vector<uint32_t>* pOut, bool bFinal);

  bool m_bUtf8;
  const CGbkTable* m_pGbk;
  std::string m_sCarry;  // bytes of a character cut by the end of a chunk
};

}  // namespace kaveltc

#endif  // KAVEL_CLASSIFIER_TEXT_DECODER_H_
