// The words of the sentiment rules (GBK; the words themselves in the
// comments).
#include "document/sentiment_negation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Words that turn the sentiment word after them round.
const char* const kNegationWords[] = {
    "\xB2\xBB", "\xC3\xBB", "\xC3\xBB\xD3\xD0", "\xCE\xDE",  // 不 没 没有 无
    "\xCE\xB4", "\xB7\xC7", "\xB1\xF0", "\xCE\xF0",  // 未 非 别 勿
    "\xC4\xAA", "\xB1\xC2", "\xB2\xBB\xCA\xC7", "\xB2\xA2\xB2\xBB",  // 莫 甭 不是 并不
    "\xB2\xA2\xB7\xC7", "\xB2\xA2\xC3\xBB\xD3\xD0", "\xB2\xA2\xCE\xB4", "\xB4\xD3\xB2\xBB",  // 并非 并没有 并未 从不
    "\xB4\xD3\xCE\xB4", "\xBA\xC1\xB2\xBB", "\xBA\xC1\xCE\xDE", "\xBE\xF6\xB2\xBB",  // 从未 毫不 毫无 决不
    "\xBE\xF8\xB2\xBB", "\xBE\xF8\xB7\xC7", "\xB2\xBB\xCC\xAB", "\xB2\xBB\xB9\xBB",  // 绝不 绝非 不太 不够
    "\xB2\xBB\xC9\xF5", "\xB2\xBB\xD4\xF5\xC3\xB4", "\xC3\xBB\xCA\xB2\xC3\xB4", "\xB2\xBB\xCB\xE3",  // 不甚 不怎么 没什么 不算
    "\xCC\xB8\xB2\xBB\xC9\xCF", "\xCB\xE3\xB2\xBB\xC9\xCF", "\xB2\xBB\xD4\xD9", "\xB2\xBB\xBB\xE1",  // 谈不上 算不上 不再 不会
    "\xB2\xBB\xC4\xDC", "\xC4\xD1\xD2\xD4", "\xB2\xBB\xD4\xF8", "\xC3\xBB\xD4\xF5\xC3\xB4",  // 不能 难以 不曾 没怎么
    "\xB2\xBB\xB4\xF3",  // 不大
};

// Degree adverbs: the sentiment word right after one counts double.
const char* const kDegreeWords[] = {
    "\xBA\xDC", "\xB7\xC7\xB3\xA3", "\xCC\xAB", "\xCC\xAB\xB9\xFD",  // 很 非常 太 太过
    "\xCC\xD8\xB1\xF0", "\xCA\xAE\xB7\xD6", "\xBC\xAB", "\xBC\xAB\xC6\xE4",  // 特别 十分 极 极其
    "\xCF\xE0\xB5\xB1", "\xCD\xA6", "\xC2\xF9", "\xD5\xE6",  // 相当 挺 蛮 真
    "\xB3\xAC\xBC\xB6", "\xD7\xEE", "\xB8\xFC", "\xB8\xF1\xCD\xE2",  // 超级 最 更 格外
    "\xD3\xC8\xC6\xE4", "\xC4\xC7\xC3\xB4", "\xD5\xE2\xC3\xB4", "\xB9\xBB",  // 尤其 那么 这么 够
    "\xD7\xE3\xB9\xBB", "\xBA\xDC\xCA\xC7",  // 足够 很是
};

// Diminishers: the sentiment word right after one counts half ("有点旧" is a
// milder complaint than "旧").
const char* const kDiminisherWords[] = {
    "\xD3\xD0\xB5\xE3", "\xD3\xD0\xB5\xE3\xB6\xF9", "\xD3\xD0\xD0\xA9", "\xC9\xD4",  // 有点 有点儿 有些 稍
    "\xC9\xD4\xCE\xA2", "\xC9\xD4\xC9\xD4", "\xC2\xD4", "\xC2\xD4\xCE\xA2",  // 稍微 稍稍 略 略微
    "\xC2\xD4\xCF\xD4", "\xBD\xCF", "\xB1\xC8\xBD\xCF",  // 略显 较 比较
};

// Words that may stand between a negation and the word it negates (the
// degree adverbs and diminishers may too).
const char* const kLinkWords[] = {
    "\xCA\xC7", "\xB6\xBC", "\xD2\xB2", "\xD4\xD9",  // 是 都 也 再
    "\xCB\xE3", "\xB4\xF3", "\xB6\xE0", "\xD4\xF5\xC3\xB4",  // 算 大 多 怎么
    "\xD4\xF5\xC3\xB4\xD1\xF9", "\xD2\xBB\xB5\xE3", "\xD2\xBB\xB5\xE3\xB6\xF9", "\xD5\xE6\xB5\xC4",  // 怎么样 一点 一点儿 真的
    "\xCD\xEA\xC8\xAB", "\xC8\xCE\xBA\xCE",  // 完全 任何
};

template <size_t N>
bool Listed(const char* const (&vecWords)[N], const char* sWord) {
  if (sWord == nullptr || sWord[0] == 0) return false;
  for (const char* sListed : vecWords)
    if (strcmp(sListed, sWord) == 0) return true;
  return false;
}

}  // namespace

bool IsNegationWord(const char* sWord) { return Listed(kNegationWords, sWord); }

bool IsDegreeWord(const char* sWord) { return Listed(kDegreeWords, sWord); }

namespace {
// A text is looked up as its bytes packed into one number, which holds 8
// (no text holds a NUL, so texts of different lengths never pack alike);
// every listed word is shorter.
const size_t kMaxListedBytes = 8;

uint64_t Packed(const char* sWord, size_t nLen) {
  uint64_t n = 0;
  for (size_t i = 0; i < nLen; ++i) n = n << 8 | static_cast<unsigned char>(sWord[i]);
  return n;
}

struct RoleTable {
  std::vector<std::pair<uint64_t, unsigned>> vecRoles;  // sorted by packed text

  template <size_t N>
  void Add(const char* const (&vecWords)[N], unsigned nRole) {
    for (const char* sWord : vecWords) vecRoles.emplace_back(Packed(sWord, strlen(sWord)), nRole);
  }
  RoleTable() {
    Add(kNegationWords, kNegationRole);
    Add(kDegreeWords, kDegreeRole);
    Add(kDiminisherWords, kDiminisherRole);
    Add(kLinkWords, kLinkRole);
    std::sort(vecRoles.begin(), vecRoles.end());
    // One entry per text, holding every role of it.
    size_t nOut = 0;
    for (size_t i = 0; i < vecRoles.size(); ++i) {
      if (nOut > 0 && vecRoles[nOut - 1].first == vecRoles[i].first) vecRoles[nOut - 1].second |= vecRoles[i].second;
      else vecRoles[nOut++] = vecRoles[i];
    }
    vecRoles.resize(nOut);
  }
};
}  // namespace

unsigned SentimentRoles(const char* sWord) {
  static const RoleTable table;
  if (sWord == nullptr || sWord[0] == 0) return 0;
  const size_t nLen = strnlen(sWord, kMaxListedBytes + 1);
  if (nLen > kMaxListedBytes) return 0;
  const uint64_t nKey = Packed(sWord, nLen);
  auto it = std::lower_bound(table.vecRoles.begin(), table.vecRoles.end(),
                             std::make_pair(nKey, 0u));
  return it != table.vecRoles.end() && it->first == nKey ? it->second : 0;
}

int NegatorDistanceOfRoles(unsigned nPrev, unsigned nPrevPrev) {
  if (nPrev & kNegationRole) return 1;
  const unsigned kBetween = kDegreeRole | kDiminisherRole | kLinkRole;
  return (nPrevPrev & kNegationRole) && (nPrev & kBetween) ? 2 : 0;
}

int SentimentInContextOfRoles(int nScore, unsigned nPrev, unsigned nPrevPrev) {
  if (nScore == 0) return nScore;
  if (NegatorDistanceOfRoles(nPrev, nPrevPrev) != 0) return -nScore;
  if (nPrev & kDegreeRole) return 2 * nScore;
  return (nPrev & kDiminisherRole) ? nScore / 2 : nScore;
}

int NegatorDistance(const char* sPrev, const char* sPrevPrev) {
  return NegatorDistanceOfRoles(SentimentRoles(sPrev), SentimentRoles(sPrevPrev));
}

int SentimentInContext(int nScore, const char* sPrev, const char* sPrevPrev) {
  return SentimentInContextOfRoles(nScore, SentimentRoles(sPrev), SentimentRoles(sPrevPrev));
}
