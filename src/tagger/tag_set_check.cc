/*
 * Checks a loaded tag set in order: enough names, each name printable, the right family letter at
 * each anchored id, then a fixed base for every word-bound tag. It returns the first problem it
 * finds.
 */
#include "tagger/tag_set_check.h"

#include <cctype>
#include <cstring>

#include "tagger/pos_map.h"
#include "tagger/tag_base.h"

namespace {
// Ids the engine relies on whose family letter is the same in every set.
struct Anchor {
  int nId;
  char cFamily;
};
const Anchor kAnchors[] = {
    {0, 'a'},  {1, 'w'},  {3, 'd'},  {9, 'c'},  {13, 'f'}, {18, 'm'}, {21, 'n'},  {24, 'n'},
    {29, 'n'}, {31, 'n'}, {34, 'p'}, {37, 'q'}, {40, 'r'}, {51, 's'}, {52, 't'},  {54, 'u'},
    {69, 'v'}, {78, 'w'}, {81, 'w'}, {89, 'w'}, {92, 'w'}, {94, 'y'}, {95, 'z'}, {107, 'e'},
    {108, 'o'},
};
// Longest tag name a result record holds.
const size_t kMaxTagName = 39;
}  // namespace

std::string TagSetProblem(const CPOSmap& map) {
  const int nCount = map.GetItemCount();
  if (nCount < kEngineTagCount)
    return "it lists " + std::to_string(nCount) + " tags, " + std::to_string(kEngineTagCount) +
           " expected";
  for (int nId = 0; nId < nCount; ++nId) {
    const char* sName = map.GetPOS(static_cast<unsigned char>(nId));
    const size_t nLen = strlen(sName);
    // Only bytes 0x21 to 0x7E pass, so a space, a control byte or a non-ASCII byte fails, as does
    // a name over 39 bytes.
    bool bPrintable = nLen > 0 && nLen <= kMaxTagName;
    for (size_t k = 0; bPrintable && k < nLen; ++k)
      bPrintable = sName[k] > 0x20 && sName[k] < 0x7F;
    if (!bPrintable) return "tag " + std::to_string(nId) + " is not a printable name";
  }
  for (const Anchor& anchor : kAnchors) {
    const char* sName = map.GetPOS(static_cast<unsigned char>(anchor.nId));
    // sName[0] exists because the printable check has already rejected empty names. The letter is
    // compared in lower case, so "N" passes at an 'n' id.
    if (tolower(static_cast<unsigned char>(sName[0])) != anchor.cFamily)
      return "tag " + std::to_string(anchor.nId) + " is \"" + sName + "\", a \"" +
             std::string(1, anchor.cFamily) + "\" tag expected";
  }
  for (int nId = kEngineTagCount; nId < nCount; ++nId) {
    // BaseTagOf answers unchanged when no fixed name matches the part before the dot.
    if (BaseTagOf(&map, static_cast<unsigned char>(nId)) == nId)
      return "tag " + std::to_string(nId) + " (\"" + map.GetPOS(static_cast<unsigned char>(nId)) +
             "\") names no fixed tag before a dot";
  }
  return "";
}
