#include "entity/entity_features.h"

#include <cstring>

namespace {
const uint64_t kHashStart = 14695981039346656037ULL;  // FNV-1a
const uint64_t kHashFactor = 1099511628211ULL;
const uint64_t kHomeMask = (1ULL << kEntityHomeBits) - 1;

// Where the low bits of a feature's key come from.
enum Home { kHomeOwn, kHomeParts, kHomeWord };

// The word features ("w=", "w-1=", "w+1=", "w-2=", "w+2=", "ww=", "wn=",
// "wt=") are the ones whose name starts with "w".
Home HomeOf(const char* p, size_t nLen) {
  if (nLen < 2 || p[0] != 'w') return kHomeOwn;
  return p[1] == 't' ? kHomeWord : kHomeParts;
}

uint64_t HashBytes(uint64_t h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kHashFactor;
  return h;
}

uint64_t KeyOf(uint64_t nHash, uint64_t nHome) { return (nHash & ~kHomeMask) | (nHome & kHomeMask); }

struct Part {
  const char* p;
  int n;
};

const Part kBefore = {"<s>", 3};
const Part kAfter = {"</s>", 4};
const int kMaxLengthFeature = 6;

Part TextOf(const EntityToken& token) { return {token.pText, token.nLen}; }

Part TagOf(const EntityToken& token) {
  const char* s = token.sTag != nullptr ? token.sTag : "";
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

// The classes of a word's characters with repeats folded, at most
// kMaxShape of them: H a Chinese character, A a Latin letter, D a digit, M
// the middle dot of foreign names (·), S anything else; "H·H" is written
// "HMH", an English name "A".
const int kMaxShape = 4;

char ClassOf(const char* p, int nBytes) {
  const unsigned char c = static_cast<unsigned char>(p[0]);
  if (nBytes == 1) {
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return 'A';
    return c >= '0' && c <= '9' ? 'D' : 'S';
  }
  const unsigned char c2 = static_cast<unsigned char>(p[1]);
  if (c == 0xA1 && c2 == 0xA4) return 'M';  // GBK ·
  if (c == 0xA3 && ((c2 >= 0xC1 && c2 <= 0xDA) || (c2 >= 0xE1 && c2 <= 0xFA))) return 'A';
  if (c == 0xA3 && c2 >= 0xB0 && c2 <= 0xB9) return 'D';
  return c >= 0xB0 || (c >= 0x81 && c <= 0xA0) || (c >= 0xAA && c2 <= 0xA0) ? 'H' : 'S';
}

int ShapeOf(Part w, char* pOut) {
  int n = 0;
  for (int i = 0; i < w.n && n < kMaxShape;) {
    const int nBytes = CharBytes(w.p + i, w.n - i);
    const char c = ClassOf(w.p + i, nBytes);
    if (n == 0 || pOut[n - 1] != c) pOut[n++] = c;
    i += nBytes;
  }
  return n;
}

Part LastChar(Part w) {
  const Chars c = CharsOf(w);
  return {w.p + c.nLast, w.n - c.nLast};
}

// Hashes each feature's text as it would be written, byte by byte; writes
// the text only when asked to.
class Emitter {
 public:
  Emitter(uint64_t* pHashes, std::string* pText, std::vector<std::string>* pTexts)
      : m_pHashes(pHashes), m_pText(pText), m_pTexts(pTexts) {}

  Emitter& Begin(const char* sPrefix) {
    m_nHash = kHashStart;
    if (m_pText != nullptr) m_pText->clear();
    const size_t nLen = strlen(sPrefix);
    for (size_t i = 0; i < nLen; ++i) Byte(static_cast<unsigned char>(sPrefix[i]));
    m_home = HomeOf(sPrefix, nLen);
    m_nParts = m_nFirstPart = kHashStart;
    m_bFirst = true;
    return *this;
  }
  Emitter& Add(Part part) {
    if (!m_bFirst) {
      m_nFirstPart = m_nParts;
      Byte('|');
    }
    m_bFirst = false;
    for (int i = 0; i < part.n; ++i) {
      const unsigned char c = static_cast<unsigned char>(part.p[i]);
      Byte(c < 0x21 ? '_' : c);
    }
    return *this;
  }
  void End() {
    if (m_nCount >= kMaxEntityFeatures) return;
    if (m_bFirst) m_nFirstPart = m_nParts;
    m_pHashes[m_nCount++] = m_home == kHomeOwn ? m_nHash : KeyOf(m_nHash, m_home == kHomeParts ? m_nParts : m_nFirstPart);
    if (m_pTexts != nullptr) m_pTexts->push_back(*m_pText);
  }
  int Count() const { return m_nCount; }

 private:
  void Byte(unsigned char c) {
    m_nHash = (m_nHash ^ c) * kHashFactor;
    m_nParts = (m_nParts ^ c) * kHashFactor;
    if (m_pText != nullptr) m_pText->push_back(static_cast<char>(c));
  }

  uint64_t* m_pHashes;
  std::string* m_pText;
  std::vector<std::string>* m_pTexts;
  uint64_t m_nHash = kHashStart;
  uint64_t m_nParts = kHashStart;      // the bytes after the prefix
  uint64_t m_nFirstPart = kHashStart;  // the same up to the first "|"
  Home m_home = kHomeOwn;
  int m_nCount = 0;
  bool m_bFirst = true;
};

// The features a word w tagged t brings in one role.
void WordRole(Emitter& e, Part w, Part t, int nRole) {
  switch (nRole) {
    case kRoleSelf: {
      e.Begin("w=").Add(w).End();
      e.Begin("t=").Add(t).End();
      e.Begin("wt=").Add(w).Add(t).End();
      const Chars c = CharsOf(w);
      if (c.nCount == 0) return;
      const Part last = {w.p + c.nLast, w.n - c.nLast};
      e.Begin("s1=").Add({w.p, CharBytes(w.p, w.n)}).End();
      e.Begin("e1=").Add(last).End();
      e.Begin("e1t=").Add(last).Add(t).End();
      if (c.nCount >= 2) {
        e.Begin("s2=").Add({w.p, c.nSecondEnd}).End();
        e.Begin("e2=").Add({w.p + c.nBeforeLast, w.n - c.nBeforeLast}).End();
      }
      const char cLen = static_cast<char>('0' + (c.nCount < kMaxLengthFeature ? c.nCount : kMaxLengthFeature));
      e.Begin("lt=").Add({&cLen, 1}).Add(t).End();
      // A surname or a place's first character reads differently under
      // each tag (王 of a word tagged nz or nr is mostly a person's).
      e.Begin("s1t=").Add({w.p, CharBytes(w.p, w.n)}).Add(t).End();
      char aShape[kMaxShape];
      e.Begin("sh=").Add({aShape, ShapeOf(w, aShape)}).End();
      return;
    }
    // The last character of each neighbour: heads such as 局 or 公司 end a name.
    case kRolePrev:
      e.Begin("w-1=").Add(w).End();
      e.Begin("t-1=").Add(t).End();
      if (w.n > 0) e.Begin("pe1=").Add(LastChar(w)).End();
      return;
    case kRoleNext:
      e.Begin("w+1=").Add(w).End();
      e.Begin("t+1=").Add(t).End();
      if (w.n > 0) e.Begin("ne1=").Add(LastChar(w)).End();
      return;
    case kRolePrev2:
      e.Begin("w-2=").Add(w).End();
      e.Begin("t-2=").Add(t).End();
      return;
    case kRoleNext2:
      e.Begin("w+2=").Add(w).End();
      e.Begin("t+2=").Add(t).End();
      return;
    default:
      return;
  }
}

// Outside the sentence the word and the tag read "<s>" or "</s>" and there
// are no character features.
void EdgeRole(Emitter& e, bool bStart, int nRole) {
  static const struct {
    int nRole;
    bool bStart;
    const char* sWord;
    const char* sTag;
  } kEdges[] = {{kRolePrev, true, "w-1=", "t-1="},
                {kRolePrev2, true, "w-2=", "t-2="},
                {kRoleNext, false, "w+1=", "t+1="},
                {kRoleNext2, false, "w+2=", "t+2="}};
  const Part edge = bStart ? kBefore : kAfter;
  for (const auto& row : kEdges) {
    if (row.nRole != nRole || row.bStart != bStart) continue;
    e.Begin(row.sWord).Add(edge).End();
    e.Begin(row.sTag).Add(edge).End();
  }
}

Part WordAt(const EntityToken* pTokens, int nCount, int k) {
  return k < 0 ? kBefore : k >= nCount ? kAfter : TextOf(pTokens[k]);
}

Part TagAt(const EntityToken* pTokens, int nCount, int k) {
  return k < 0 ? kBefore : k >= nCount ? kAfter : TagOf(pTokens[k]);
}

void Bias(Emitter& e) { e.Begin("b").End(); }

// The features of the tags of words k - 1 and k: "tt=" of word k (when
// bOfLater), then "tn=" of word k - 1 (when bOfEarlier).
void Bigram(Emitter& e, const EntityToken* pTokens, int nCount, int k, bool bOfLater, bool bOfEarlier) {
  const Part tp = TagAt(pTokens, nCount, k - 1), t0 = TagAt(pTokens, nCount, k);
  if (bOfLater) e.Begin("tt=").Add(tp).Add(t0).End();
  if (bOfEarlier) e.Begin("tn=").Add(tp).Add(t0).End();
}

void Trigram(Emitter& e, const EntityToken* pTokens, int nCount, int i) {
  e.Begin("ttt=").Add(TagAt(pTokens, nCount, i - 1)).Add(TagAt(pTokens, nCount, i)).Add(TagAt(pTokens, nCount, i + 1)).End();
}

// The features of words k - 1 and k: "ww=" of word k (when bOfLater), then
// "wn=" of word k - 1 (when bOfEarlier).
void WordPair(Emitter& e, const EntityToken* pTokens, int nCount, int k, bool bOfLater, bool bOfEarlier) {
  const Part wp = WordAt(pTokens, nCount, k - 1), w0 = WordAt(pTokens, nCount, k);
  if (bOfLater) e.Begin("ww=").Add(wp).Add(w0).End();
  if (bOfEarlier) e.Begin("wn=").Add(wp).Add(w0).End();
}

uint64_t Mix(uint64_t h, const char* p, int n) {
  for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kHashFactor;
  return (h ^ static_cast<uint64_t>(n)) * kHashFactor;
}

uint64_t TokenKeyOf(const char* pText, int nLen, const char* pTag, int nTagLen) {
  return Mix(Mix(kHashStart, pText, nLen), pTag, nTagLen);
}

const char kCutPrefix[] = "cut=";
const size_t kCutPrefixLen = sizeof(kCutPrefix) - 1;
}  // namespace

uint64_t EntityFeatureKey(const char* p, size_t nLen) {
  if (nLen >= kCutPrefixLen && memcmp(p, kCutPrefix, kCutPrefixLen) == 0) {
    // "cut=WORD|TAG": a tag holds no "|", so the last one ends the word.
    size_t nBar = nLen;
    while (nBar > kCutPrefixLen && p[nBar - 1] != '|') --nBar;
    if (nBar > kCutPrefixLen) {
      const char* pWord = p + kCutPrefixLen;
      const int nWord = static_cast<int>(nBar - 1 - kCutPrefixLen);
      return EntityCutKey(TokenKeyOf(pWord, nWord, p + nBar, static_cast<int>(nLen - nBar)));
    }
  }
  const uint64_t nHash = HashBytes(kHashStart, p, nLen);
  const char* pEqual = static_cast<const char*>(memchr(p, '=', nLen));
  if (pEqual == nullptr) return nHash;
  const size_t nPrefix = static_cast<size_t>(pEqual - p) + 1;
  const Home home = HomeOf(p, nPrefix);
  if (home == kHomeOwn) return nHash;
  size_t nEnd = nLen;
  if (home == kHomeWord)
    while (nEnd > nPrefix && p[nEnd - 1] != '|') --nEnd;
  if (home == kHomeWord && nEnd > nPrefix) --nEnd;  // the "|" before the tag
  return KeyOf(nHash, HashBytes(kHashStart, p + nPrefix, nEnd - nPrefix));
}

int EntityRoleOffset(int nRole) {
  static const int kOffsets[kEntityRoles] = {0, 1, -1, 2, -2};
  return nRole >= 0 && nRole < kEntityRoles ? kOffsets[nRole] : 0;
}

int EntityFeatures(const EntityToken* pTokens, int nCount, int i, uint64_t* pHashes,
                   std::string& sScratch, std::vector<std::string>* pTexts) {
  Emitter e(pHashes, pTexts != nullptr ? &sScratch : nullptr, pTexts);
  Bias(e);
  Bigram(e, pTokens, nCount, i, true, false);
  Bigram(e, pTokens, nCount, i + 1, false, true);
  Trigram(e, pTokens, nCount, i);
  WordPair(e, pTokens, nCount, i, true, false);
  WordPair(e, pTokens, nCount, i + 1, false, true);
  for (int nRole = 0; nRole < kEntityRoles; ++nRole) {
    const int k = i - EntityRoleOffset(nRole);
    if (k >= 0 && k < nCount)
      WordRole(e, TextOf(pTokens[k]), TagOf(pTokens[k]), nRole);
    else
      EdgeRole(e, k < 0, nRole);
  }
  return e.Count();
}

int EntityWordFeatures(const EntityToken& token, int nRole, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  WordRole(e, TextOf(token), TagOf(token), nRole);
  return e.Count();
}

int EntityEdgeFeatures(bool bStart, int nRole, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  EdgeRole(e, bStart, nRole);
  return e.Count();
}

int EntityBiasFeatures(uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  Bias(e);
  return e.Count();
}

int EntityBigramFeatures(const EntityToken* pTokens, int nCount, int k, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  Bigram(e, pTokens, nCount, k, true, true);
  return e.Count();
}

int EntityTrigramFeatures(const EntityToken* pTokens, int nCount, int i, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  Trigram(e, pTokens, nCount, i);
  return e.Count();
}

int EntityWordPairFeatures(const EntityToken* pTokens, int nCount, int k, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  WordPair(e, pTokens, nCount, k, true, true);
  return e.Count();
}

uint64_t EntityTokenKey(const EntityToken& token) {
  const Part tag = TagOf(token);
  return TokenKeyOf(token.pText, token.nLen, tag.p, tag.n);
}

uint64_t EntityTagKey(const EntityToken& token) {
  const Part tag = TagOf(token);
  return Mix(kHashStart, tag.p, tag.n);
}

int EntityCutAffixKeys(const EntityToken& token, uint64_t* pKeys) {
  const Part w = TextOf(token), t = TagOf(token);
  if (t.n < 2 || t.p[0] != 'n' || t.p[1] != 'r') return 0;
  const Chars c = CharsOf(w);
  if (c.nCount < 2) return 0;
  Emitter e(pKeys, nullptr, nullptr);
  e.Begin("cute=").Add(t).Add({w.p + c.nLast, w.n - c.nLast}).End();
  e.Begin("cuts=").Add(t).Add({w.p, CharBytes(w.p, w.n)}).End();
  return e.Count();
}
