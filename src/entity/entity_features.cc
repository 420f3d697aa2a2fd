#include "entity/entity_features.h"

#include <cstring>

#include "entity/entity_model.h"

namespace {
struct Part {
  const char* p;
  int n;
};

const Part kBefore = {"<s>", 3};
const Part kAfter = {"</s>", 4};
const int kMaxLengthFeature = 6;

Part WordAt(const EntityToken* pTokens, int nCount, int i) {
  if (i < 0) return kBefore;
  if (i >= nCount) return kAfter;
  return {pTokens[i].pText, pTokens[i].nLen};
}

Part TagAt(const EntityToken* pTokens, int nCount, int i) {
  if (i < 0) return kBefore;
  if (i >= nCount) return kAfter;
  const char* s = pTokens[i].sTag != nullptr ? pTokens[i].sTag : "";
  return {s, static_cast<int>(strlen(s))};
}

int CharBytes(const char* p, int nLeft) {
  return static_cast<unsigned char>(p[0]) >= 0x80 && nLeft >= 2 ? 2 : 1;
}

// Where the characters of a word lie: their number, the end of the first
// two and the starts of the last two.
struct Chars {
  int nCount = 0;
  int nSecondEnd = 0;
  int nLast = 0;
  int nBeforeLast = 0;
};

Chars CharsOf(Part w) {
  Chars c;
  for (int i = 0; i < w.n; i += CharBytes(w.p + i, w.n - i)) {
    c.nBeforeLast = c.nLast;
    c.nLast = i;
    if (++c.nCount == 2) c.nSecondEnd = i + CharBytes(w.p + i, w.n - i);
  }
  return c;
}

Part LastChar(Part w) {
  const Chars c = CharsOf(w);
  return {w.p + c.nLast, w.n - c.nLast};
}

class Emitter {
 public:
  Emitter(uint64_t* pHashes, std::string& sScratch, std::vector<std::string>* pTexts)
      : m_pHashes(pHashes), m_sText(sScratch), m_pTexts(pTexts) {}

  Emitter& Begin(const char* sPrefix) {
    m_sText.assign(sPrefix);
    m_bFirst = true;
    return *this;
  }
  Emitter& Add(Part part) {
    if (!m_bFirst) m_sText.push_back('|');
    m_bFirst = false;
    for (int i = 0; i < part.n; ++i) {
      const unsigned char c = static_cast<unsigned char>(part.p[i]);
      m_sText.push_back(c < 0x21 ? '_' : static_cast<char>(c));
    }
    return *this;
  }
  void End() {
    if (m_nCount >= kMaxEntityFeatures) return;
    m_pHashes[m_nCount++] = EntityFeatureHash(m_sText.data(), m_sText.size());
    if (m_pTexts != nullptr) m_pTexts->push_back(m_sText);
  }
  int Count() const { return m_nCount; }

 private:
  uint64_t* m_pHashes;
  std::string& m_sText;
  std::vector<std::string>* m_pTexts;
  int m_nCount = 0;
  bool m_bFirst = true;
};
}  // namespace

int EntityFeatures(const EntityToken* pTokens, int nCount, int i, uint64_t* pHashes,
                   std::string& sScratch, std::vector<std::string>* pTexts) {
  Emitter e(pHashes, sScratch, pTexts);
  const Part w0 = WordAt(pTokens, nCount, i);
  const Part wp = WordAt(pTokens, nCount, i - 1);
  const Part wn = WordAt(pTokens, nCount, i + 1);
  const Part t0 = TagAt(pTokens, nCount, i);
  const Part tp = TagAt(pTokens, nCount, i - 1);
  const Part tn = TagAt(pTokens, nCount, i + 1);
  e.Begin("b").End();
  e.Begin("w=").Add(w0).End();
  e.Begin("t=").Add(t0).End();
  e.Begin("wt=").Add(w0).Add(t0).End();
  e.Begin("w-1=").Add(wp).End();
  e.Begin("w+1=").Add(wn).End();
  e.Begin("w-2=").Add(WordAt(pTokens, nCount, i - 2)).End();
  e.Begin("w+2=").Add(WordAt(pTokens, nCount, i + 2)).End();
  e.Begin("t-1=").Add(tp).End();
  e.Begin("t+1=").Add(tn).End();
  e.Begin("t-2=").Add(TagAt(pTokens, nCount, i - 2)).End();
  e.Begin("t+2=").Add(TagAt(pTokens, nCount, i + 2)).End();
  e.Begin("tt=").Add(tp).Add(t0).End();
  e.Begin("tn=").Add(t0).Add(tn).End();
  e.Begin("ttt=").Add(tp).Add(t0).Add(tn).End();
  e.Begin("ww=").Add(wp).Add(w0).End();
  e.Begin("wn=").Add(w0).Add(wn).End();
  const Chars c = CharsOf(w0);
  if (c.nCount > 0 && i >= 0 && i < nCount) {
    const Part first = {w0.p, CharBytes(w0.p, w0.n)};
    const Part last = {w0.p + c.nLast, w0.n - c.nLast};
    e.Begin("s1=").Add(first).End();
    e.Begin("e1=").Add(last).End();
    e.Begin("e1t=").Add(last).Add(t0).End();
    if (c.nCount >= 2) {
      e.Begin("s2=").Add({w0.p, c.nSecondEnd}).End();
      e.Begin("e2=").Add({w0.p + c.nBeforeLast, w0.n - c.nBeforeLast}).End();
    }
    const char cLen = static_cast<char>('0' + (c.nCount < kMaxLengthFeature ? c.nCount : kMaxLengthFeature));
    e.Begin("lt=").Add({&cLen, 1}).Add(t0).End();
  }
  // The last character of each neighbour: heads such as 局 or 公司 end a name.
  if (i + 1 < nCount && wn.n > 0) e.Begin("ne1=").Add(LastChar(wn)).End();
  if (i > 0 && wp.n > 0) e.Begin("pe1=").Add(LastChar(wp)).End();
  return e.Count();
}
