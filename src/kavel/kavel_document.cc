// Keywords, new words, summaries and the element lists of documents.
#include <json/json.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/country_province.h"
#include "document/key_word_finder.h"
#include "document/vantrel_data.h"
#include "engine/worker_pool.h"
#include "kavel/caller_code.h"
#include "kavel/kavel.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// Writes the value on a single line, with no indentation.
std::string CompactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = false;  // texts escaped: the JSON is ASCII
  return Json::writeString(builder, value);
}

// The engine's JSON entry list, at most nLimit entries (-1: all), compact.
std::string EntryList(const char* sJson, int nLimit) {
  // Only an array is kept; text that does not parse, or parses to anything else, gives an empty
  // array, so the caller always gets valid JSON.
  Json::Value entries;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const std::string sText = sJson != nullptr ? sJson : "";
  if (!reader->parse(sText.data(), sText.data() + sText.size(), &entries, nullptr) ||
      !entries.isArray())
    entries = Json::Value(Json::arrayValue);
  // With nLimit 3 and ten entries, the first three are kept; a negative nLimit keeps them all.
  if (nLimit >= 0 && entries.size() > static_cast<unsigned>(nLimit)) entries.resize(nLimit);
  return CompactJson(entries);
}

// Runs a request on a worker over the GBK form of the text and hands the
// caller a copy of what makeResult makes of the engine's answer.
template <typename Request>
char* OnText(const char* sCall, const char* pText, size_t nLength, Request request) {
  try {
    if (!CheckText(sCall, pText, nLength)) return nullptr;
    const std::string sGbk = ToEngine(pText, nLength);
    std::string sResult;
    {
      // The lease is scoped so the worker is given back before the result is copied out.
      CWorkerLease worker;
      sResult = request(worker.System(), sGbk);
    }
    char* pOut = CopyOut(sResult);
    if (pOut == nullptr) SetFailure(std::string(sCall) + ": out of memory");
    return pOut;
  } catch (...) {
    SetFailure(std::string(sCall) + ": out of memory");
    return nullptr;
  }
}

// The "#"-closed entries of an element text (GBK), as UTF-8.
std::vector<std::string> Entries(const char* sElement) {
  std::vector<std::string> vecEntries;
  const std::string sText = ToUtf8(sElement);
  size_t nStart = 0;
  while (nStart < sText.size()) {
    size_t nEnd = sText.find('#', nStart);
    if (nEnd == std::string::npos) nEnd = sText.size();
    // Empty pieces are skipped: "a##b#" gives "a" and "b".
    if (nEnd > nStart) vecEntries.push_back(sText.substr(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
  return vecEntries;
}

// Splits "a/b/c" from the right into nFields fields (the first keeps any
// further "/"); false when there are fewer.
bool SplitFields(const std::string& sEntry, size_t nFields, std::vector<std::string>& vecFields) {
  vecFields.assign(nFields, std::string());
  size_t nEnd = sEntry.size();
  // Fields are taken from the right, so a word holding "/" stays whole: "x/y/n/1.5/3" with four
  // fields gives "x/y", "n", "1.5", "3".
  for (size_t k = nFields - 1; k > 0; --k) {
    const size_t nSlash = sEntry.rfind('/', nEnd == 0 ? 0 : nEnd - 1);
    // A slash at index 0 would leave the first field empty, so that entry is refused along with
    // entries that have too few slashes.
    if (nSlash == std::string::npos || nSlash == 0) return false;
    vecFields[k] = sEntry.substr(nSlash + 1, nEnd - nSlash - 1);
    nEnd = nSlash;
  }
  vecFields[0] = sEntry.substr(0, nEnd);
  return true;
}

Json::Value NameList(const char* sElement) {
  Json::Value list(Json::arrayValue);
  for (const std::string& sName : Entries(sElement)) list.append(sName);
  return list;
}

// Keyword entries "word/tag/score/count".
Json::Value KeywordList(const char* sElement) {
  Json::Value list(Json::arrayValue);
  std::vector<std::string> vecFields;
  for (const std::string& sEntry : Entries(sElement)) {
    // Entries that do not split into four fields are dropped rather than failing the whole list.
    if (!SplitFields(sEntry, 4, vecFields)) continue;
    Json::Value item;
    item["word"] = vecFields[0];
    item["pos"] = vecFields[1];
    // The conversion gives 0 when the text is not a number.
    item["weight"] = atof(vecFields[2].c_str());
    item["freq"] = atoi(vecFields[3].c_str());
    list.append(item);
  }
  return list;
}

// Sentiment entries "word/score".
Json::Value ScoredList(const char* sElement) {
  Json::Value list(Json::arrayValue);
  std::vector<std::string> vecFields;
  for (const std::string& sEntry : Entries(sElement)) {
    if (!SplitFields(sEntry, 2, vecFields)) continue;
    Json::Value item;
    item["word"] = vecFields[0];
    item["score"] = atof(vecFields[1].c_str());
    list.append(item);
  }
  return list;
}

std::string DocumentJson(const CKeyWordFinder& doc) {
  // Each pair names a JSON key and the element whose "#"-separated names fill it.
  static const struct {
    const char* sName;
    int nElement;
  } kLists[] = {{"persons", EXTRACT_PERSON},     {"places", EXTRACT_LOCATION},
                {"organisations", EXTRACT_ORGANIZATION}, {"authors", EXTRACT_AUTHOR},
                {"media", EXTRACT_MEDIA},        {"countries", EXTRACT_COUNTRY},
                {"provinces", EXTRACT_PROVINCE}, {"times", EXTRACT_TIME}};
  Json::Value root(Json::objectValue);
  for (const auto& list : kLists) root[list.sName] = NameList(doc.GetExtractElement(list.nElement));
  root["keywords"] = KeywordList(doc.GetExtractElement(EXTRACT_KEYWORD));
  root["positive"] = ScoredList(doc.GetExtractElement(EXTRACT_POSITIVE));
  root["negative"] = ScoredList(doc.GetExtractElement(EXTRACT_NEGATIVE));
  root["summary"] = ToUtf8(doc.GetExtractElement(EXTRACT_ABSTRACT));
  // The score is a number in the JSON, not a list.
  root["sentiment"] = doc.GetVantrelData()->sentiment_score;
  return CompactJson(root);
}

// The element mask passed to ParseDoc by KV_Analyse.
const unsigned int kAllElements = 0xffff;
}  // namespace

char* KV_Keywords(const char* text, size_t length, int limit) {
  return OnText("KV_Keywords", text, length, [&](CMainSystem* p, const std::string& sGbk) {
    // The limit is passed to the engine itself, so EntryList trims nothing further. An empty text
    // answers "[]" without calling the engine.
    return sGbk.empty() ? std::string("[]") : EntryList(p->GetKeyWords(sGbk.c_str(), limit, true), -1);
  });
}

char* KV_NewWords(const char* text, size_t length, int limit) {
  return OnText("KV_NewWords", text, length, [&](CMainSystem* p, const std::string& sGbk) {
    return sGbk.empty() ? std::string("[]") : EntryList(p->GetNewWords(sGbk.c_str(), limit, true), -1);
  });
}

char* KV_NewWordsOfTexts(const char* const* texts, const size_t* lengths, size_t count,
                         int limit) {
  try {
    // Every text is checked before the lock is taken, so a bad text fails without touching the
    // shared statistics.
    if (!CheckStarted("KV_NewWordsOfTexts")) return nullptr;
    if (count > 0 && (texts == nullptr || lengths == nullptr)) {
      SetFailure("KV_NewWordsOfTexts: the text list is null");
      return nullptr;
    }
    for (size_t k = 0; k < count; ++k)
      if (!CheckText("KV_NewWordsOfTexts", texts[k], lengths[k])) return nullptr;
    std::string sResult;
    {
      // One batch at a time: it lives in the first processor.
      std::lock_guard<std::mutex> lock(g_hFirstProcessor);
      // Clears the statistics before the texts are gathered. Texts that are empty in GBK are
      // skipped.
      g_pKAVEL->NWI_Start();
      for (size_t k = 0; k < count; ++k) {
        const std::string sGbk = ToEngine(texts[k], lengths[k]);
        if (!sGbk.empty()) g_pKAVEL->NWI_AddMem(sGbk.c_str());
      }
      g_pKAVEL->NWI_Complete();
      // Here the limit is applied while converting the engine's list, unlike KV_NewWords, which
      // hands it to the engine.
      sResult = EntryList(g_pKAVEL->NWI_GetResult(true), limit);
      g_pKAVEL->NWI_Start();  // the statistics are not kept
    }
    char* pOut = CopyOut(sResult);
    if (pOut == nullptr) SetFailure("KV_NewWordsOfTexts: out of memory");
    return pOut;
  } catch (...) {
    SetFailure("KV_NewWordsOfTexts: out of memory");
    return nullptr;
  }
}

char* KV_Summary(const char* text, size_t length, int max_bytes) {
  return OnText("KV_Summary", text, length, [&](CMainSystem* p, const std::string& sGbk) {
    // An empty text, or a max_bytes of zero or less, still yields a non-null empty copy, not a
    // failure.
    if (sGbk.empty() || max_bytes <= 0) return std::string();
    // Unlike the JSON calls, the summary comes back in the caller's encoding.
    return ToCaller(p->GetSummary(sGbk.c_str(), max_bytes, 0, false));
  });
}

char* KV_Analyse(const char* text, size_t length) {
  return OnText("KV_Analyse", text, length, [&](CMainSystem* p, const std::string& sGbk) {
    std::unique_ptr<CKeyWordFinder> pDoc(p->ParseDoc(sGbk.c_str(), "", true, kAllElements));
    // Throwing makes OnText report the failure and return null.
    if (pDoc == nullptr) throw std::bad_alloc();
    // Country and province data are added to the document before its JSON is built.
    AddCountriesAndProvinces(pDoc->GetVantrelData());
    return DocumentJson(*pDoc);
  });
}
