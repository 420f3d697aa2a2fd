#include "entity/entity_features.h"

#include <cstring>

namespace {
const uint64_t kHashStart = 14695981039346656037ULL;  // FNV-1a
const uint64_t kHashFactor = 1099511628211ULL;
const uint64_t kHomeMask = (1ULL << kEntityHomeBits) - 1;

// The numbers of texts: base kBase modulo the prime kPrime.
const uint64_t kPrime = (1ULL << 61) - 1;
const uint64_t kBase = 0x17212E40E7D80068ULL;

uint64_t Reduce(uint64_t n) { return n >= kPrime ? n - kPrime : n; }

uint64_t MulMod(uint64_t a, uint64_t b) {
  const unsigned __int128 n = static_cast<unsigned __int128>(a) * b;
  // 2^61 is 1 modulo the prime.
  return Reduce((static_cast<uint64_t>(n) & kPrime) + static_cast<uint64_t>(n >> 61));
}

unsigned char Written(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b < 0x21 ? '_' : b;
}

uint64_t Step(uint64_t nHash, char c) { return Reduce(MulMod(nHash, kBase) + Written(c)); }

// The powers of the base, for the texts of up to kPowers bytes.
const int kPowers = 64;
struct Powers {
  uint64_t a[kPowers];
  constexpr Powers() : a() {
    a[0] = 1;
    for (int i = 1; i < kPowers; ++i) {
      const unsigned __int128 n = static_cast<unsigned __int128>(a[i - 1]) * kBase;
      const uint64_t r = (static_cast<uint64_t>(n) & kPrime) + static_cast<uint64_t>(n >> 61);
      a[i] = r >= kPrime ? r - kPrime : r;
    }
  }
};
constexpr Powers kPowerTable;

uint64_t Power(int n) {
  if (n < kPowers) return kPowerTable.a[n];
  uint64_t nPower = kPowerTable.a[kPowers - 1];
  for (int i = kPowers - 1; i < n; ++i) nPower = MulMod(nPower, kBase);
  return nPower;
}

EntityPart PartOf(const char* p, int n) {
  uint64_t nHash = 0;
  for (int i = 0; i < n; ++i) nHash = Step(nHash, p[i]);
  return {p, n, nHash, Power(n)};
}

// The number of a text followed by "|" and part b.
uint64_t Join(uint64_t nHash, const EntityPart& b) {
  return Reduce(MulMod(Reduce(MulMod(nHash, kBase) + '|'), b.nPower) + b.nHash);
}

uint64_t Mix(uint64_t n) {  // a bijection that spreads every bit over all
  n ^= n >> 33;
  n *= 0xFF51AFD7ED558CCDULL;
  n ^= n >> 33;
  n *= 0xC4CEB9FE1A85EC53ULL;
  return n ^ (n >> 33);
}

uint64_t HomeBits(uint64_t nHash) { return (nHash * 0x9E3779B97F4A7C15ULL) >> (64 - kEntityHomeBits); }

// EntityTokenKey from the numbers of a word's text and tag.
uint64_t TokenKeyOf(uint64_t nWord, uint64_t nTag) { return Mix(nWord ^ Mix(nTag ^ 0x2545F4914F6CDD1DULL)); }

const char kCutPrefix[] = "cut=";
const size_t kCutPrefixLen = sizeof(kCutPrefix) - 1;

// Where the low bits of a feature's key come from.
enum Home { kHomeOwn, kHomeParts, kHomeWord };

// The word features ("w=", "w-1=", "w+1=", "w-2=", "w+2=", "ww=", "wn=",
// "wt=") are the ones whose name starts with "w".
constexpr Home HomeOf(const char* p, size_t nLen) {
  return nLen < 2 || p[0] != 'w' ? kHomeOwn : p[1] == 't' ? kHomeWord : kHomeParts;
}

constexpr uint64_t PrefixHash(const char* p, size_t nLen) {
  uint64_t h = kHashStart;
  for (size_t i = 0; i < nLen; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kHashFactor;
  return h;
}

uint64_t KeyOf(uint64_t nPrefix, Home home, uint64_t nHash, uint64_t nHomeHash) {
  const uint64_t nKey = Mix(nHash ^ nPrefix);
  return home == kHomeOwn ? nKey : (nKey & ~kHomeMask) | HomeBits(nHomeHash);
}

// A feature's name with its hash.
struct Prefix {
  const char* s;
  uint64_t nHash;
  Home home;
};
#define KAVEL_PREFIX(s) \
  Prefix { s, PrefixHash(s, sizeof(s) - 1), HomeOf(s, sizeof(s) - 1) }


// Hashes each feature's text from its parts; writes the text only when asked
// to.
class Emitter {
 public:
  Emitter(uint64_t* pHashes, std::string* pText, std::vector<std::string>* pTexts)
      : m_pHashes(pHashes), m_pText(pText), m_pTexts(pTexts) {}

  Emitter& Begin(const Prefix& prefix) {
    m_pPrefix = &prefix;
    if (m_pText != nullptr) m_pText->assign(prefix.s);
    m_nHash = m_nFirstPart = 0;
    m_nParts = 0;
    return *this;
  }
  Emitter& Add(const EntityPart& part) {
    if (m_nParts++ == 0) {
      m_nHash = m_nFirstPart = part.nHash;
    } else {
      m_nHash = Join(m_nHash, part);
    }
    if (m_pText != nullptr) {
      if (m_nParts > 1) m_pText->push_back('|');
      for (int i = 0; i < part.n; ++i) m_pText->push_back(static_cast<char>(Written(part.p[i])));
    }
    return *this;
  }
  void End() {
    if (m_nCount >= kMaxEntityFeatures) return;
    const Home home = m_pPrefix->home;
    m_pHashes[m_nCount++] = KeyOf(m_pPrefix->nHash, home, m_nHash, home == kHomeWord ? m_nFirstPart : m_nHash);
    if (m_pTexts != nullptr) m_pTexts->push_back(*m_pText);
  }
  int Count() const { return m_nCount; }

 private:
  uint64_t* m_pHashes;
  std::string* m_pText;
  std::vector<std::string>* m_pTexts;
  const Prefix* m_pPrefix = nullptr;
  uint64_t m_nHash = 0;
  uint64_t m_nFirstPart = 0;  // the number of the text up to the first "|"
  int m_nParts = 0;
  int m_nCount = 0;
};

const Prefix kWord = KAVEL_PREFIX("w="), kTag = KAVEL_PREFIX("t="), kWordTag = KAVEL_PREFIX("wt=");
const Prefix kFirst = KAVEL_PREFIX("s1="), kLast = KAVEL_PREFIX("e1="), kLastTag = KAVEL_PREFIX("e1t=");
const Prefix kFirst2 = KAVEL_PREFIX("s2="), kLast2 = KAVEL_PREFIX("e2="), kLengthTag = KAVEL_PREFIX("lt=");
const Prefix kFirstTag = KAVEL_PREFIX("s1t="), kShape = KAVEL_PREFIX("sh=");
const Prefix kPrevWord = KAVEL_PREFIX("w-1="), kPrevTag = KAVEL_PREFIX("t-1="), kPrevLast = KAVEL_PREFIX("pe1=");
const Prefix kNextWord = KAVEL_PREFIX("w+1="), kNextTag = KAVEL_PREFIX("t+1="), kNextLast = KAVEL_PREFIX("ne1=");
const Prefix kPrev2Word = KAVEL_PREFIX("w-2="), kPrev2Tag = KAVEL_PREFIX("t-2=");
const Prefix kNext2Word = KAVEL_PREFIX("w+2="), kNext2Tag = KAVEL_PREFIX("t+2=");
const Prefix kBias = KAVEL_PREFIX("b"), kTagPair = KAVEL_PREFIX("tt="), kTagPairOfEarlier = KAVEL_PREFIX("tn=");
const Prefix kTagTrigram = KAVEL_PREFIX("ttt="), kWordPair = KAVEL_PREFIX("ww=");
const Prefix kWordPairOfEarlier = KAVEL_PREFIX("wn=");
#undef KAVEL_PREFIX

const int kMaxLengthFeature = 6;
const char kLengths[] = "0123456";

int CharBytes(const char* p, int nLeft) {
  return static_cast<unsigned char>(p[0]) >= 0x80 && nLeft >= 2 ? 2 : 1;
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

int ShapeOf(const EntityPart& w, char* pOut) {
  int n = 0;
  for (int i = 0; i < w.n && n < kMaxShape;) {
    const int nBytes = CharBytes(w.p + i, w.n - i);
    const char c = ClassOf(w.p + i, nBytes);
    if (n == 0 || pOut[n - 1] != c) pOut[n++] = c;
    i += nBytes;
  }
  return n;
}

// Where the characters of a word lie: their number, the first one and two
// and the last one and two.
struct Chars {
  int nCount = 0;
  EntityPart first, first2, last, last2;
};

Chars CharsOf(const EntityPart& w) {
  Chars c;
  int nSecondEnd = 0, nLast = 0, nBeforeLast = 0;
  for (int i = 0; i < w.n;) {
    nBeforeLast = nLast;
    nLast = i;
    i += CharBytes(w.p + i, w.n - i);
    if (++c.nCount == 2) nSecondEnd = i;
  }
  c.first = PartOf(w.p, w.n > 0 ? CharBytes(w.p, w.n) : 0);
  c.first2 = PartOf(w.p, nSecondEnd);
  c.last = PartOf(w.p + nLast, w.n - nLast);
  c.last2 = PartOf(w.p + nBeforeLast, w.n - nBeforeLast);
  return c;
}

EntityPart LastOf(const EntityPart& w) {
  int nLast = 0;
  for (int i = 0; i < w.n; i += CharBytes(w.p + i, w.n - i)) nLast = i;
  return PartOf(w.p + nLast, w.n - nLast);
}

// The features a word brings in one role.
void WordRole(Emitter& e, const EntityWord& w, int nRole) {
  switch (nRole) {
    case kRoleSelf: {
      e.Begin(kWord).Add(w.word).End();
      e.Begin(kTag).Add(w.tag).End();
      e.Begin(kWordTag).Add(w.word).Add(w.tag).End();
      if (w.word.n == 0) return;
      const Chars c = CharsOf(w.word);
      e.Begin(kFirst).Add(c.first).End();
      e.Begin(kLast).Add(c.last).End();
      e.Begin(kLastTag).Add(c.last).Add(w.tag).End();
      if (c.nCount >= 2) {
        e.Begin(kFirst2).Add(c.first2).End();
        e.Begin(kLast2).Add(c.last2).End();
      }
      const int nLength = c.nCount < kMaxLengthFeature ? c.nCount : kMaxLengthFeature;
      const EntityPart length = {kLengths + nLength, 1, static_cast<uint64_t>(kLengths[nLength]), kBase};
      e.Begin(kLengthTag).Add(length).Add(w.tag).End();
      // A surname or a place's first character reads differently under
      // each tag (王 of a word tagged nz or nr is mostly a person's).
      e.Begin(kFirstTag).Add(c.first).Add(w.tag).End();
      char aShape[kMaxShape];
      const int nShape = ShapeOf(w.word, aShape);
      e.Begin(kShape).Add(PartOf(aShape, nShape)).End();
      return;
    }
    // The last character of each neighbour: heads such as 局 or 公司 end a name.
    case kRolePrev:
      e.Begin(kPrevWord).Add(w.word).End();
      e.Begin(kPrevTag).Add(w.tag).End();
      if (w.word.n > 0) e.Begin(kPrevLast).Add(LastOf(w.word)).End();
      return;
    case kRoleNext:
      e.Begin(kNextWord).Add(w.word).End();
      e.Begin(kNextTag).Add(w.tag).End();
      if (w.word.n > 0) e.Begin(kNextLast).Add(LastOf(w.word)).End();
      return;
    case kRolePrev2:
      e.Begin(kPrev2Word).Add(w.word).End();
      e.Begin(kPrev2Tag).Add(w.tag).End();
      return;
    case kRoleNext2:
      e.Begin(kNext2Word).Add(w.word).End();
      e.Begin(kNext2Tag).Add(w.tag).End();
      return;
    default:
      return;
  }
}

EntityWord EdgeWord(bool bStart) {
  EntityWord w = {};
  w.word = w.tag = bStart ? PartOf("<s>", 3) : PartOf("</s>", 4);
  return w;
}

// Outside the sentence the word and the tag read "<s>" or "</s>" and there
// are no character features.
void EdgeRole(Emitter& e, bool bStart, int nRole) {
  static const struct {
    int nRole;
    bool bStart;
    const Prefix& word;
    const Prefix& tag;
  } kEdges[] = {{kRolePrev, true, kPrevWord, kPrevTag},
                {kRolePrev2, true, kPrev2Word, kPrev2Tag},
                {kRoleNext, false, kNextWord, kNextTag},
                {kRoleNext2, false, kNext2Word, kNext2Tag}};
  const EntityWord& edge = EntityEdgeWord(bStart);
  for (const auto& row : kEdges) {
    if (row.nRole != nRole || row.bStart != bStart) continue;
    e.Begin(row.word).Add(edge.word).End();
    e.Begin(row.tag).Add(edge.tag).End();
  }
}

void Bias(Emitter& e) { e.Begin(kBias).End(); }

// The features of the tags of neighbours a and b: "tt=" of b (when
// bOfLater), then "tn=" of a (when bOfEarlier).
void Bigram(Emitter& e, const EntityWord& a, const EntityWord& b, bool bOfLater, bool bOfEarlier) {
  if (bOfLater) e.Begin(kTagPair).Add(a.tag).Add(b.tag).End();
  if (bOfEarlier) e.Begin(kTagPairOfEarlier).Add(a.tag).Add(b.tag).End();
}

void Trigram(Emitter& e, const EntityWord& a, const EntityWord& b, const EntityWord& c) {
  e.Begin(kTagTrigram).Add(a.tag).Add(b.tag).Add(c.tag).End();
}

// The features of neighbours a and b: "ww=" of b (when bOfLater), then "wn="
// of a (when bOfEarlier).
void WordPair(Emitter& e, const EntityWord& a, const EntityWord& b, bool bOfLater, bool bOfEarlier) {
  if (bOfLater) e.Begin(kWordPair).Add(a.word).Add(b.word).End();
  if (bOfEarlier) e.Begin(kWordPairOfEarlier).Add(a.word).Add(b.word).End();
}
}  // namespace

uint64_t EntityFeatureKey(const char* p, size_t nLen) {
  if (nLen >= kCutPrefixLen && memcmp(p, kCutPrefix, kCutPrefixLen) == 0) {
    // "cut=WORD|TAG": a tag holds no "|", so the last one ends the word.
    size_t nBar = nLen;
    while (nBar > kCutPrefixLen && p[nBar - 1] != '|') --nBar;
    if (nBar > kCutPrefixLen) {
      const int nWord = static_cast<int>(nBar - 1 - kCutPrefixLen);
      return EntityCutKey(TokenKeyOf(PartOf(p + kCutPrefixLen, nWord).nHash,
                                     PartOf(p + nBar, static_cast<int>(nLen - nBar)).nHash));
    }
  }
  const char* pEqual = static_cast<const char*>(memchr(p, '=', nLen));
  const size_t nPrefix = pEqual == nullptr ? nLen : static_cast<size_t>(pEqual - p) + 1;
  const Home home = HomeOf(p, nPrefix);
  const uint64_t nHash = PartOf(p + nPrefix, static_cast<int>(nLen - nPrefix)).nHash;
  uint64_t nHomeHash = nHash;
  if (home == kHomeWord) {
    size_t nEnd = nLen;
    while (nEnd > nPrefix && p[nEnd - 1] != '|') --nEnd;
    if (nEnd > nPrefix) --nEnd;  // the "|" before the tag
    nHomeHash = PartOf(p + nPrefix, static_cast<int>(nEnd - nPrefix)).nHash;
  }
  return KeyOf(PrefixHash(p, nPrefix), home, nHash, nHomeHash);
}

void EntityWordOf(const EntityToken& token, EntityWord& w) {
  const char* sTag = token.sTag != nullptr ? token.sTag : "";
  w.word = PartOf(token.pText != nullptr ? token.pText : "", token.pText != nullptr && token.nLen > 0 ? token.nLen : 0);
  w.tag = PartOf(sTag, static_cast<int>(strlen(sTag)));
}

const EntityWord& EntityEdgeWord(bool bStart) {
  static const EntityWord kBefore = EdgeWord(true), kAfter = EdgeWord(false);
  return bStart ? kBefore : kAfter;
}

int EntityFeatures(const EntityToken* pTokens, int nCount, int i, uint64_t* pHashes,
                   std::string& sScratch, std::vector<std::string>* pTexts) {
  Emitter e(pHashes, pTexts != nullptr ? &sScratch : nullptr, pTexts);
  // Words i - 2 to i + 2, with the edges of the sentence.
  EntityWord aWords[5];
  for (int k = 0; k < 5; ++k) {
    const int j = i - 2 + k;
    if (j >= 0 && j < nCount)
      EntityWordOf(pTokens[j], aWords[k]);
    else
      aWords[k] = EntityEdgeWord(j < 0);
  }
  const EntityWord* w = aWords + 2;
  Bias(e);
  Bigram(e, w[-1], w[0], true, false);
  Bigram(e, w[0], w[1], false, true);
  Trigram(e, w[-1], w[0], w[1]);
  WordPair(e, w[-1], w[0], true, false);
  WordPair(e, w[0], w[1], false, true);
  for (int nRole = 0; nRole < kEntityRoles; ++nRole) {
    const int k = i - EntityRoleOffset(nRole);
    if (k >= 0 && k < nCount)
      WordRole(e, w[k - i], nRole);
    else
      EdgeRole(e, k < 0, nRole);
  }
  return e.Count();
}

int EntityWordFeatures(const EntityWord& word, int nRole, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  WordRole(e, word, nRole);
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

int EntityTagFeatures(const EntityWord& a, const EntityWord& b, const EntityWord& c, uint64_t* pHashes) {
  Emitter e(pHashes, nullptr, nullptr);
  Bigram(e, a, b, true, false);
  Bigram(e, b, c, false, true);
  Trigram(e, a, b, c);
  return e.Count();
}

int EntityWordPairFeatures(const EntityWord& a, const EntityWord& b, uint64_t* pHashes) {
  // Both features read the same text after their names.
  const uint64_t nHash = Join(a.word.nHash, b.word);
  pHashes[0] = KeyOf(kWordPair.nHash, kWordPair.home, nHash, nHash);
  pHashes[1] = KeyOf(kWordPairOfEarlier.nHash, kWordPairOfEarlier.home, nHash, nHash);
  return 2;
}

uint64_t EntityTokenKey(const EntityWord& word) { return TokenKeyOf(word.word.nHash, word.tag.nHash); }

uint64_t EntityTagKey(const EntityWord& word) { return Mix(word.tag.nHash ^ 0x5BD1E9955BD1E995ULL); }

int EntityCutAffixKeys(const EntityWord& w, uint64_t* pKeys) {
  static const Prefix kCutEnd = {"cute=", PrefixHash("cute=", 5), kHomeOwn}, kCutStart = {"cuts=", PrefixHash("cuts=", 5), kHomeOwn};
  if (w.tag.n < 2 || w.tag.p[0] != 'n' || w.tag.p[1] != 'r') return 0;
  const Chars c = CharsOf(w.word);
  if (c.nCount < 2) return 0;
  Emitter e(pKeys, nullptr, nullptr);
  e.Begin(kCutEnd).Add(w.tag).Add(c.last).End();
  e.Begin(kCutStart).Add(w.tag).Add(c.first).End();
  return e.Count();
}
