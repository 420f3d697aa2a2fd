// Shared pieces of the engine benchmarks: data directories with their own
// configuration and the bakeoff text read line by line.
#ifndef KAVEL_BENCH_BENCH_DATA_H_
#define KAVEL_BENCH_BENCH_DATA_H_

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// An empty value falls back to sDefault just like an unset variable.
inline std::string Env(const char* sName, const char* sDefault) {
  const char* s = getenv(sName);
  return s != nullptr && s[0] != 0 ? s : sDefault;
}

// Reads the file in binary. A file that cannot be opened gives an empty string.
inline std::string ReadAll(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Configure.xml with Log off and, for segmentation only, Tagger and Person off.
inline std::string Configure(const std::string& sOrig, bool bSegmentOnly) {
  std::string s = sOrig;
  // Replaces the text between the first <sItem> and the next </sItem>, so "<Log>on</Log>" becomes
  // "<Log>off</Log>". If either tag is missing, a new element is inserted just before
  // </Configure>; without that tag the text stays as it is.
  auto set = [&s](const std::string& sItem, const char* sValue) {
    const std::string sOpen = "<" + sItem + ">", sClose = "</" + sItem + ">";
    const size_t a = s.find(sOpen);
    const size_t b = a == std::string::npos ? a : s.find(sClose, a);
    if (b == std::string::npos) {
      const size_t e = s.find("</Configure>");
      if (e != std::string::npos) s.insert(e, sOpen + sValue + sClose + "\n");
      return;
    }
    s.replace(a + sOpen.size(), b - a - sOpen.size(), sValue);
  };
  set("Log", "off");
  if (bSegmentOnly) {
    set("Tagger", "off");
    set("Person", "off");
  }
  return s;
}

// A temporary directory holding "Data" (links to the files of the data set
// in KAVEL_BENCH_DATA, default sDefaultData) and its own configuration; empty
// on failure.
inline std::string MakeDataDir(bool bSegmentOnly, const char* sDefaultData) {
  const std::string sSrc = Env("KAVEL_BENCH_DATA", sDefaultData) + "/Data";
  std::string sTemplate = "/tmp/kavel_bench_XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so sTemplate then names the directory it created.
  if (mkdtemp(&sTemplate[0]) == nullptr) return std::string();
  const std::string sData = sTemplate + "/Data";
  if (mkdir(sData.c_str(), 0755) != 0) return std::string();
  DIR* pDir = opendir(sSrc.c_str());
  if (pDir == nullptr) return std::string();
  while (dirent* pEntry = readdir(pDir)) {
    const std::string sName = pEntry->d_name;
    // Configure.xml is not linked, because a rewritten copy of it is written below.
    if (sName == "." || sName == ".." || sName == "Configure.xml") continue;
    if (symlink((sSrc + "/" + sName).c_str(), (sData + "/" + sName).c_str()) != 0) {
      closedir(pDir);
      return std::string();
    }
  }
  closedir(pDir);
  std::ofstream(sData + "/Configure.xml") << Configure(ReadAll(sSrc + "/Configure.xml"), bSegmentOnly);
  // Returns the temporary directory that holds Data, not Data itself.
  return sTemplate;
}

inline std::string ToGbk(const std::string& sUtf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  // The output buffer is twice the input size plus 16 bytes. The whole line is converted in one
  // iconv call, and any failure gives an empty string.
  std::string sOut(sUtf8.size() * 2 + 16, '\0');
  char* pIn = const_cast<char*>(sUtf8.data());
  size_t nIn = sUtf8.size();
  char* pOut = &sOut[0];
  size_t nOut = sOut.size();
  const size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return std::string();
  // nOut counts the unused bytes left at the end of the buffer.
  sOut.resize(sOut.size() - nOut);
  return sOut;
}

// vecGbk runs parallel to vecUtf8: the same index holds the same line, empty where conversion
// failed. nUtf8Bytes is the UTF-8 size of all lines without line ends.
struct Corpus {
  std::vector<std::string> vecUtf8;  // non-empty lines
  std::vector<std::string> vecGbk;
  size_t nUtf8Bytes = 0;
};

inline const Corpus& Text(const char* sDefaultText) {
  // Built once, on the first call, even with concurrent first callers; later calls ignore
  // sDefaultText.
  static const Corpus corpus = [sDefaultText] {
    Corpus c;
    std::istringstream in(ReadAll(Env("KAVEL_BENCH_TEXT", sDefaultText)));
    std::string sLine;
    while (std::getline(in, sLine)) {
      // Strips the CR of CRLF line ends first, so a line holding only "\r" is dropped as empty.
      if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
      if (sLine.empty()) continue;
      c.vecGbk.push_back(ToGbk(sLine));
      // Moved only after ToGbk has read the line. The size is taken from back() because sLine is
      // now moved-from.
      c.vecUtf8.push_back(std::move(sLine));
      c.nUtf8Bytes += c.vecUtf8.back().size();
    }
    return c;
  }();
  return corpus;
}

#endif  // KAVEL_BENCH_BENCH_DATA_H_
