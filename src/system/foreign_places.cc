#include "system/foreign_places.h"

#include <cstring>

namespace {
// Head words of places: 湖 山 河 江 岛 峰 火山 公路 路 街 省 市 县 州 镇 村 城 港 湾
// 地区 盆地 高原 平原 山脉 海峡 半岛 群岛 海湾 河谷 运河 沙漠 森林 大桥 机场 广场
// 大街 大道 公园.
const char* const kPlaceHeads[] = {
    "\xBA\xFE", "\xC9\xBD", "\xBA\xD3", "\xBD\xAD", "\xB5\xBA", "\xB7\xE5",
    "\xBB\xF0\xC9\xBD", "\xB9\xAB\xC2\xB7", "\xC2\xB7", "\xBD\xD6", "\xCA\xA1", "\xCA\xD0",
    "\xCF\xD8", "\xD6\xDD", "\xD5\xF2", "\xB4\xE5", "\xB3\xC7", "\xB8\xDB", "\xCD\xE5",
    "\xB5\xD8\xC7\xF8", "\xC5\xE8\xB5\xD8", "\xB8\xDF\xD4\xAD", "\xC6\xBD\xD4\xAD",
    "\xC9\xBD\xC2\xF6", "\xBA\xA3\xCF\xBF", "\xB0\xEB\xB5\xBA", "\xC8\xBA\xB5\xBA",
    "\xBA\xA3\xCD\xE5", "\xBA\xD3\xB9\xC8", "\xD4\xCB\xBA\xD3", "\xC9\xB3\xC4\xAE",
    "\xC9\xAD\xC1\xD6", "\xB4\xF3\xC7\xC5", "\xBB\xFA\xB3\xA1", "\xB9\xE3\xB3\xA1",
    "\xB4\xF3\xBD\xD6", "\xB4\xF3\xB5\xC0", "\xB9\xAB\xD4\xB0"};
// Head words of companies, products, institutions and agreements: 公司 集团 轿车
// 汽车 牌 队 俱乐部 协议 研究所 大学 学院 酒店 饭店 宾馆 银行.
const char* const kBrandHeads[] = {
    "\xB9\xAB\xCB\xBE", "\xBC\xAF\xCD\xC5", "\xBD\xCE\xB3\xB5", "\xC6\xFB\xB3\xB5", "\xC5\xC6",
    "\xB6\xD3", "\xBE\xE3\xC0\xD6\xB2\xBF", "\xD0\xAD\xD2\xE9", "\xD1\xD0\xBE\xBF\xCB\xF9",
    "\xB4\xF3\xD1\xA7", "\xD1\xA7\xD4\xBA", "\xBE\xC6\xB5\xEA", "\xB7\xB9\xB5\xEA",
    "\xB1\xF6\xB9\xDD", "\xD2\xF8\xD0\xD0"};

// Head words of administrative places and villages, which also end place
// names of surname shape (唐海 县, 刘楼 村): 省 市 县 州 区 乡 镇 村 庄 屯 寨.
const char* const kVillageHeads[] = {"\xCA\xA1", "\xCA\xD0", "\xCF\xD8", "\xD6\xDD",
                                     "\xC7\xF8", "\xCF\xE7", "\xD5\xF2", "\xB4\xE5",
                                     "\xD7\xAF", "\xCD\xCD", "\xD5\xAF"};
// Of the company heads, those that follow a Chinese name: 公司 集团.
const char* const kCompanyHeads[] = {"\xB9\xAB\xCB\xBE", "\xBC\xAF\xCD\xC5"};

template <size_t N>
bool IsOneOf(const char* pWord, int nLen, const char* const (&aWords)[N]) {
  for (const char* s : aWords)
    if (static_cast<int>(std::strlen(s)) == nLen && std::memcmp(pWord, s, nLen) == 0) return true;
  return false;
}
}  // namespace

int RetypeForeignPlaces(const char* sLine, word_t* pWords, int nCount, int nNameHandle,
                        unsigned char nForeignTag, unsigned char nChineseTag, int nPlaceHandle,
                        int nBrandHandle) {
  if (sLine == nullptr || pWords == nullptr || nNameHandle < 0) return 0;
  int nChanged = 0;
  for (int i = 0; i + 1 < nCount; ++i) {
    word_t& w = pWords[i];
    if (w.handle != nNameHandle || (w.type != nForeignTag && w.type != nChineseTag)) continue;
    const word_t& next = pWords[i + 1];
    if (next.start != w.end || next.end <= next.start) continue;
    const char* pNext = sLine + next.start;
    const int nLen = next.end - next.start;
    int nHandle = -1;
    if (w.type == nForeignTag) {
      nHandle = IsOneOf(pNext, nLen, kPlaceHeads)   ? nPlaceHandle
                : IsOneOf(pNext, nLen, kBrandHeads) ? nBrandHandle
                                                    : -1;
    } else {
      nHandle = IsOneOf(pNext, nLen, kVillageHeads)   ? nPlaceHandle
                : IsOneOf(pNext, nLen, kCompanyHeads) ? nBrandHandle
                                                      : -1;
    }
    if (nHandle < 0) continue;
    w.handle = nHandle;
    w.type = 0;
    ++nChanged;
  }
  return nChanged;
}
