// Subcommands for user tries (".pdat" files of the user dictionary) and id
// maps (".map" files).
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "lexicon/id_maps.h"
#include "lexicon/pdat.h"
#include "lexicon/trie.h"
#include "lexicon/word_list.h"
#include "userwords/user_word_file.h"

namespace {

// Checks read permission, so a missing input gets its own message before any loader runs.
bool Readable(const std::string& sPath) { return access(sPath.c_str(), R_OK) == 0; }

// Usage errors print with the kavel-data prefix and exit with status 1, like other command
// failures.
int Usage(const char* sName, const char* sUsage) {
  return DataCommandFail(std::string("usage: ") + sName + " " + sUsage);
}

// trie-import [-e CODE] [--add] <words.txt> <out.pdat>: the user-word file
// ("word freq tag" lines, UTF-8 unless -e says otherwise) into a user trie,
// tags kept; with --add the words join those of an existing out.pdat.
int TrieImport(const std::vector<std::string>& args) {
  const char* sUsage = "[-e CODE] [--add] <words.txt> <out.pdat>";
  // 1 stands for UTF-8; the number chosen here is turned into a code by UserWordCodeOf.
  int nCode = 1;
  bool bAdd = false;
  std::vector<std::string> vecFiles;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--add") {
      bAdd = true;
    } else if (args[i] == "-e" || args[i] == "--encoding") {
      // An -e with nothing after it yields an empty value, which ends in the error branch below.
      const std::string sValue = i + 1 < args.size() ? args[++i] : std::string();
      if (sValue == "utf8" || sValue == "utf-8" || sValue == "1") {
        nCode = 1;
      } else if (sValue == "gbk" || sValue == "0") {
        nCode = 0;
      } else if (sValue == "big5" || sValue == "2") {
        nCode = 2;
      } else if (sValue == "-1") {
        nCode = -1;
      } else {
        return DataCommandFail("-e needs utf8 (1), gbk (0), big5 (2) or -1 (recognise), not \"" +
                               sValue + "\"\nusage: trie-import " + sUsage);
      }
    } else {
      // Any other word, including an unknown option beginning with '-', counts as a file name;
      // anything other than exactly two names is a usage error.
      vecFiles.push_back(args[i]);
    }
  }
  if (vecFiles.size() != 2) return Usage("trie-import", sUsage);
  UserWordFile file;
  if (!ReadUserWordFile(vecFiles[0].c_str(), UserWordCodeOf(nCode), &file))
    return DataCommandFail("cannot read " + vecFiles[0] + ": " + file.sError);
  // Bad lines only produce a warning; the good entries are still imported.
  for (const UserWordBadLine& bad : file.vecBadLines)
    fprintf(stderr, "kavel-data: %s: %s (skipped)\n", vecFiles[0].c_str(),
            DescribeBadLine(bad).c_str());
  CTrie trie;
  // A --add whose out.pdat is not readable builds a new trie instead of failing.
  const bool bExisting = bAdd && Readable(vecFiles[1]);
  if (bExisting && !trie.Load(vecFiles[1].c_str()))
    return DataCommandFail("cannot load user trie " + vecFiles[1]);
  // Words are counted as lower bound minus deleted entries, before and after the import, so the
  // summary can show how many are new; e.g. 10 before and 13 after prints "3 new, 13".
  const int nBefore = bExisting ? trie.GetLowerBound() - trie.GetDeletedNum() : 0;
  for (const UserWordEntry& entry : file.vecEntries)
    trie.AddTrie((entry.sWord + " " + (entry.sTag.empty() ? "n" : entry.sTag)).c_str(), false);
  const int nWords = trie.GetLowerBound() - trie.GetDeletedNum();
  // A trie left with no words is refused, and out.pdat is not written.
  if (nWords == 0) return DataCommandFail("no words in " + vecFiles[0]);
  if (!trie.Save(vecFiles[1].c_str())) return DataCommandFail("cannot write " + vecFiles[1]);
  printf("%d words read (%s), %d new, %d in %s\n", static_cast<int>(file.vecEntries.size()),
         UserWordCodeName(file.nCode), nWords - nBefore, nWords, vecFiles[1].c_str());
  return 0;
}

// Loads a user trie and writes its text listing; only the argument count is checked.
int TrieExport(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage("trie-export", "<in.pdat> <out.txt>");
  CTrie trie;
  if (!trie.Load(args[0].c_str())) return DataCommandFail("cannot load user trie " + args[0]);
  if (!trie.Export(args[1].c_str())) return DataCommandFail("cannot write " + args[1]);
  return 0;
}

// Loads the dictionaries of a map import; the same path gives the same
// object, so a word mapped to itself is recognised.
class DictPair {
 public:
  // When both paths are the same string, only m_pLeft is loaded and m_pRight stays empty.
  bool Load(const std::string& sLeft, const std::string& sRight, std::string& sError) {
    m_pLeft.reset(new CPDAT());
    if (!m_pLeft->Load(sLeft.c_str())) {
      sError = "cannot load dictionary " + sLeft;
      return false;
    }
    // Only identical strings match, so two different spellings of one file load two objects.
    if (sRight == sLeft) return true;
    m_pRight.reset(new CPDAT());
    if (!m_pRight->Load(sRight.c_str())) {
      sError = "cannot load dictionary " + sRight;
      return false;
    }
    return true;
  }
  CPDAT* Left() { return m_pLeft.get(); }
  // Falls back to the left dictionary when no separate right one was loaded.
  CPDAT* Right() { return m_pRight ? m_pRight.get() : m_pLeft.get(); }

 private:
  std::unique_ptr<CPDAT> m_pLeft;
  std::unique_ptr<CPDAT> m_pRight;
};

int SaveMap(const CIDMaps& map, const std::string& sOut) {
  if (!map.Save(sOut.c_str())) return DataCommandFail("cannot write " + sOut);
  // GetSize is printed as the pair count and GetBound as the source count.
  printf("%d pairs, %d sources\n", map.GetSize(), map.GetBound());
  return 0;
}

int MapImportPairs(const std::vector<std::string>& args, bool bOne2Mul) {
  const char* sName = bOne2Mul ? "map-import-one2mul" : "map-import";
  if (args.size() != 4) return Usage(sName, "<pairs.txt> <left.pdat> <right.pdat> <out.map>");
  // The import calls below report no result, so the input's readability is checked here first.
  if (!Readable(args[0])) return DataCommandFail("cannot read " + args[0]);
  DictPair dicts;
  std::string sError;
  if (!dicts.Load(args[1], args[2], sError)) return DataCommandFail(sError);
  CIDMaps map;
  // The one2mul form reads a source and all its targets from each line; the plain form reads one
  // source and one target.
  if (bOne2Mul) {
    map.ImportOne2Mul(args[0].c_str(), dicts.Left(), dicts.Right());
  } else {
    map.Import(args[0].c_str(), dicts.Left(), dicts.Right());
  }
  return SaveMap(map, args[3]);
}

int MapImport(const std::vector<std::string>& args) { return MapImportPairs(args, false); }
int MapImportOne2Mul(const std::vector<std::string>& args) { return MapImportPairs(args, true); }

int MapImportSim(const std::vector<std::string>& args) {
  if (args.size() != 3) return Usage("map-import-sim", "<groups.txt> <dict.pdat> <out.map>");
  if (!Readable(args[0])) return DataCommandFail("cannot read " + args[0]);
  DictPair dicts;
  std::string sError;
  // Passing the same path twice loads one dictionary, which serves as both sides.
  if (!dicts.Load(args[1], args[1], sError)) return DataCommandFail(sError);
  CIDMaps map;
  map.ImportSim(args[0].c_str(), dicts.Left());
  return SaveMap(map, args[2]);
}

// A word list stored either plain or scrambled.
std::unique_ptr<CWordList> LoadWordList(const std::string& sPath) {
  // Plain is tried before scrambled, and the first Load that succeeds wins.
  for (bool bScrambled : {false, true}) {
    std::unique_ptr<CWordList> pList(new CWordList(bScrambled, nullptr));
    if (pList->Load(sPath.c_str())) return pList;
  }
  return nullptr;
}

int MapExport(const std::vector<std::string>& args) {
  if (args.size() != 4) {
    return Usage("map-export", "<in.map> <left.wordlist> <right.wordlist> <out.txt>");
  }
  CIDMaps map;
  if (!map.Load(args[0].c_str())) return DataCommandFail("cannot load map " + args[0]);
  std::unique_ptr<CWordList> pLeft = LoadWordList(args[1]);
  if (!pLeft) return DataCommandFail("cannot load word list " + args[1]);
  std::unique_ptr<CWordList> pRight = LoadWordList(args[2]);
  if (!pRight) return DataCommandFail("cannot load word list " + args[2]);
  if (!map.Export(args[3].c_str(), pLeft.get(), pRight.get(), false)) {
    return DataCommandFail("cannot write " + args[3]);
  }
  return 0;
}

// Registrars are namespace-scope objects, so they are constructed before main runs.
const DataCommandRegistrar kTrieImport(
    {"trie-import", "[-e CODE] [--add] <words.txt> <out.pdat>",
     "builds a user trie from \"word freq tag\" lines (UTF-8 unless -e gbk, big5 or -1; "
     "freq and tag optional, tag \"n\" by default); --add keeps the words of out.pdat",
     TrieImport});
const DataCommandRegistrar kTrieExport(
    {"trie-export", "<in.pdat> <out.txt>", "lists a user trie's words as word<TAB>POS",
     TrieExport});
const DataCommandRegistrar kMapImport(
    {"map-import", "<pairs.txt> <left.pdat> <right.pdat> <out.map>",
     "builds an id map from one source and one target word per line", MapImport});
const DataCommandRegistrar kMapImportOne2Mul(
    {"map-import-one2mul", "<lines.txt> <left.pdat> <right.pdat> <out.map>",
     "builds an id map from a source and its targets per line", MapImportOne2Mul});
const DataCommandRegistrar kMapImportSim(
    {"map-import-sim", "<groups.txt> <dict.pdat> <out.map>",
     "builds a symmetric id map from groups of similar words, one group per line",
     MapImportSim});
const DataCommandRegistrar kMapExport(
    {"map-export", "<in.map> <left.wordlist> <right.wordlist> <out.txt>",
     "lists an id map's groups with the word texts", MapExport});

}  // namespace
