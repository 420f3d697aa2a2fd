/*
 * Folds code points into symbols, keeps the last kMaxOrder of them and hashes every n-gram ending
 * at each new symbol into a key. Begin seeds the window with kBegin, Add folds and collapses blank
 * and digit runs before Emit, and End closes with kEnd; ParseNgram reads back what NgramText
 * writes.
 */
#include "classifier/features.h"

namespace kaveltc {

uint32_t FoldChar(uint32_t c) {
  // Full-width forms lie 0xFEE0 above ASCII: U+FF21 becomes 0x41, which the next test lowers to
  // 'a'.
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= '0' && c <= '9') return '0';
  if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0x3000 || c == 0xFEFF ||
      c == 0xFFFD || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029) {
    return kBlank;
  }
  return c;
}

uint64_t NgramKey(const uint32_t* p, int n) {
  // splitmix64 steps over the order and the symbols.
  uint64_t h = 0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(n + 1);
  for (int i = 0; i < n; ++i) {
    h ^= p[i];
    h += 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    h ^= h >> 31;
  }
  return h;
}

namespace {
void AppendUtf8(uint32_t c, std::string* pOut) {
  if (c < 0x80) {
    pOut->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    pOut->push_back(static_cast<char>(0xC0 | (c >> 6)));
    pOut->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    pOut->push_back(static_cast<char>(0xE0 | (c >> 12)));
    pOut->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    pOut->push_back(static_cast<char>(0xF0 | (c >> 18)));
    pOut->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
}  // namespace

std::string NgramText(const uint32_t* p, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    switch (p[i]) {
      case kBegin: s += "\\b"; break;
      case kEnd: s += "\\e"; break;
      case kBlank: s += "\\s"; break;
      case '\\': s += "\\\\"; break;
      default: AppendUtf8(p[i], &s);
    }
  }
  return s;
}

bool ParseNgram(const std::string& sText, std::vector<uint32_t>* pSymbols) {
  pSymbols->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sText.data());
  const size_t n = sText.size();
  size_t i = 0;
  while (i < n) {
    uint32_t c = p[i];
    if (c == '\\') {
      if (i + 1 >= n) return false;
      switch (p[i + 1]) {
        case 'b': c = kBegin; break;
        case 'e': c = kEnd; break;
        case 's': c = kBlank; break;
        case '\\': c = '\\'; break;
        default: return false;
      }
      i += 2;
    } else if (c < 0x80) {
      // Folded symbols below 0x21 are only the frame and the blank, which NgramText always
      // escapes, so a raw one means the text is not in its form.
      if (c <= 0x20) return false;
      ++i;
    } else {
      // The lead byte gives the length; a continuation byte (0x80 to 0xBF) in lead position gives
      // 0 and is refused.
      size_t nLen = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      if (nLen == 0 || i + nLen > n) return false;
      // For the bytes E4 B8 AD: 0xE4 & 0x0F = 4, then (4 << 6 | 0x38) << 6 | 0x2D = 0x4E2D.
      c &= nLen == 2 ? 0x1F : nLen == 3 ? 0x0F : 0x07;
      for (size_t k = 1; k < nLen; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) return false;
        c = (c << 6) | (p[i + k] & 0x3F);
      }
      i += nLen;
    }
    if (pSymbols->size() == static_cast<size_t>(kMaxOrder)) return false;
    pSymbols->push_back(c);
  }
  return !pSymbols->empty();
}

void CFeatureExtractor::Begin(std::vector<uint64_t>* pKeys) {
  m_nLast = 0;
  m_bBlankPending = false;
  m_nSymbols = 0;
  Emit(kBegin, pKeys);
}

void CFeatureExtractor::Add(const uint32_t* p, size_t n, std::vector<uint64_t>* pKeys) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = FoldChar(p[i]);
    if (c == kBlank) {
      // Emitted only when a symbol follows, so blanks at the end drop out.
      m_bBlankPending = m_sLast[m_nLast - 1] != kBegin;
      continue;
    }
    // A digit right after a digit is skipped, since all fold to '0': "123" yields one '0', while
    // "1 2" keeps both around the blank.
    if (c == '0' && !m_bBlankPending && m_sLast[m_nLast - 1] == '0') continue;
    if (m_bBlankPending) {
      m_bBlankPending = false;
      Emit(kBlank, pKeys);
    }
    ++m_nSymbols;
    Emit(c, pKeys);
  }
}

void CFeatureExtractor::End(std::vector<uint64_t>* pKeys) {
  m_bBlankPending = false;
  Emit(kEnd, pKeys);
}

void CFeatureExtractor::Emit(uint32_t c, std::vector<uint64_t>* pKeys) {
  if (m_nLast == kMaxOrder) {
    for (int i = 1; i < kMaxOrder; ++i) m_sLast[i - 1] = m_sLast[i];
    --m_nLast;
  }
  m_sLast[m_nLast++] = c;
  // Each new symbol completes one gram per length ending at it: after kBegin, 'a', 'b' come 'b',
  // 'ab' and kBegin 'a' 'b'.
  for (int n = 1; n <= m_nLast; ++n) {
    if (n == 1 && (c == kBegin || c == kEnd || c == kBlank)) continue;
    pKeys->push_back(NgramKey(m_sLast + m_nLast - n, n));
    if (m_pTexts != nullptr) m_pTexts->push_back(NgramText(m_sLast + m_nLast - n, n));
  }
}

}  // namespace kaveltc
