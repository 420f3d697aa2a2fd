// Result strings of rankings (text and JSON) and the inspection dump.
#include <cstdio>
#include <string>

#include <json/json.h>

#include "base/binary_io.h"
#include "document/key_word_finder.h"
#include "encoding/unicode_convert.h"

namespace {
// The JSON form carries its texts as Unicode: the writer escapes every
// character beyond ASCII, so the result reads the same in every encoding.
std::string JsonText(const std::string& sGBK) {
  // ANSIToUTF8 fills sUtf8 from the GBK text, and the UTF-8 copy is what goes into the JSON value.
  std::string sUtf8;
  ANSIToUTF8(sGBK.c_str(), sUtf8);
  return sUtf8;
}

// EntryObject builds the one entry shape shared by the ranked loop and the fallback below, with
// fields word, pos, weight and freq.
Json::Value EntryObject(const _tWordAV& w) {
  Json::Value item;
  item["word"] = JsonText(w.word);
  item["pos"] = JsonText(w.pos);
  item["weight"] = w.weight;
  item["freq"] = w.freq;
  return item;
}
}  // namespace

// Each entry of vecWordAVWeight carries an index into vecWordAV, and entries are written in the
// order vecWordAVWeight holds them. An nMaxLim of -1 means no count limit. The text form of an
// entry is "word/pos/weight/freq#", with the weight at two decimals.
const char* CKeyWordFinder::GenerateResultString(int nMaxLim, std::vector<_tWordAV>& vecWordAV,
                                                 std::vector<_tWordAVWeight>& vecWordAVWeight,
                                                 std::vector<_tWordAV>& vecWordAVResult,
                                                 bool bGetVector, bool bFormatJson) {
  Json::Value root;
  if (bGetVector) vecWordAVResult.clear();
  m_sLine.clear();
  char sNumbers[96];
  size_t nWritten = 0;
  for (size_t nIndex = 0; nIndex < vecWordAVWeight.size(); ++nIndex) {
    // A negative limit other than -1 compares as a huge unsigned number.
    if (nMaxLim != -1 && nIndex >= static_cast<size_t>(static_cast<unsigned int>(nMaxLim))) break;
    // The first two entries are written whatever their weight. From the third on, the first weight
    // below 1.0 ends the list.
    if (nIndex > 1 && vecWordAVWeight[nIndex].weight < 1.0) break;
    const _tWordAV& w = vecWordAV[vecWordAVWeight[nIndex].index];
    if (bFormatJson) {
      root.append(EntryObject(w));
    } else {
      m_sLine += w.word;
      snprintf(sNumbers, sizeof(sNumbers), "/%.2lf/%d", w.weight, w.freq);
      m_sLine += "/";
      m_sLine += w.pos;
      m_sLine += sNumbers;
    }
    // In JSON form the "#" marks are thrown away, because the writer below replaces m_sLine.
    m_sLine += "#";
    if (bGetVector) vecWordAVResult.push_back(w);
    ++nWritten;
  }
  // The fallback text carries no freq and no trailing "#", and it adds nothing to vecWordAVResult.
  if (nWritten == 0 && vecWordAV.size() >= 2) {
    // Nothing ranked: the first word after the sentence-end word stands alone.
    const _tWordAV& w = vecWordAV[1];
    if (bFormatJson) {
      root.append(EntryObject(w));
    } else {
      snprintf(sNumbers, sizeof(sNumbers), "/%.2lf", w.weight);
      m_sLine = w.word + "/" + w.pos + sNumbers;
    }
  }
  ClearText();
  if (bFormatJson) {
    Json::StyledWriter writer;
    m_sLine = writer.write(root);
  }
  // The pointer is into m_sLine, so it is valid only until m_sLine next changes.
  return m_sLine.c_str();
}

// A null name returns false before anything is written. Otherwise the result is that of Commit on
// the atomic writer.
bool CKeyWordFinder::Export(std::vector<_tWordAV>& vecList, const char* sFilename) {
  AtomicFileWriter file(sFilename != nullptr ? sFilename : "");
  if (sFilename == nullptr || !file.IsOpen()) {
    return false;
  }
  FILE* fp = file.File();
  // Neighbour handles are looked up in m_vecWordAV, and a handle outside it prints as an empty
  // text.
  auto WordOf = [this](int nHandle) -> const char* {
    return nHandle >= 0 && static_cast<size_t>(nHandle) < m_vecWordAV.size()
               ? m_vecWordAV[nHandle].word.c_str()
               : "";
  };
  int nNo = 0;
  for (const _tWordAV& w : vecList) {
    fprintf(fp,
            "No:%d\tword=%s\tpos=%s\tfreq=%d\tLV=%zd\tRV=%zd\tis_stopword=%d\tunit_count=%d\t"
            "weight=%.2lf\nInverted List(",
            ++nNo, w.word.c_str(), w.pos.c_str(), w.freq, w.vecLV.size(), w.vecRV.size(),
            w.is_stopword ? 1 : 0, w.unit_count, w.weight);
    for (int nPos : w.vecInvertList) fprintf(fp, "%d,", nPos);
    fprintf(fp, ")\nLV(");
    for (const _word_freq& item : w.vecLV) fprintf(fp, "%s(%d),", WordOf(item.handle), item.freq);
    fprintf(fp, ")\nRV(");
    for (const _word_freq& item : w.vecRV) fprintf(fp, "%s(%d),", WordOf(item.handle), item.freq);
    fprintf(fp, ")\n");
  }
  fprintf(fp, ")\n Sentence Information:\n");
  nNo = 0;
  for (const _tSentenceInfo& sentence : m_vecSentInfo) {
    // Each sentence is printed with its weight and then the word handles it covers.
    fprintf(fp, "No:%d\tline%s\nweight=%.2f\nwordid_list_size=%zd(", ++nNo, sentence.line.c_str(),
            sentence.weight, sentence.vecWordID.size());
    for (int nHandle : sentence.vecWordID) fprintf(fp, "%d,", nHandle);
    fprintf(fp, ")\n");
  }
  return file.Commit();
}
