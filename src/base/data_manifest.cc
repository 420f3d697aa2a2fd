/*
 * Records and checks the size and a 64-bit checksum of data files in a per-directory text
 * manifest. WriteManifest hashes a list of files and writes the whole manifest. ManifestProblem,
 * ManifestVouchesFor and ManifestLists compare a file with its entry or look the entry up, and
 * UpdateManifestEntry rehashes one listed file. Every lookup goes through a single process-wide
 * cache of the last manifest read, guarded by g_hManifest and read again when the manifest's
 * modification time or size changes. Files are hashed through a memory mapping when
 * MappedFile::Open succeeds, else read in chunks.
 */
#include "base/data_manifest.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "base/binary_io.h"
#include "base/mapped_file.h"

const char kManifestName[] = "DataSet.manifest";

namespace {
// Written as the first line. ReadEntries skips every line starting with '#', so the header is
// never parsed back.
const char kHeader[] = "# kavel data set manifest 1: size checksum file";
const uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
const uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
// fread hands Add whole chunks except the last one. Add folds each call's leftover bytes into the
// tail, so only a multiple of 32 here gives the same value as hashing the whole mapping in one
// call.
const size_t kChunk = 1 << 16;  // a multiple of the 32 bytes of the four lanes

// nBits must lie in 1..63; the only caller passes 31.
uint64_t Rotate(uint64_t n, int nBits) { return (n << nBits) | (n >> (64 - nBits)); }
uint64_t Mix(uint64_t nLane, uint64_t nWord) { return Rotate(nLane + nWord * kPrime2, 31) * kPrime1; }

// Four independent lanes over 8-byte words, so the loop runs at memory speed.
class Checksum {
 public:
  // Each 32-byte block gives one 8-byte word to each lane; bytes past the last whole block go into
  // m_nTail one by one. Example: one call with 70 bytes feeds two blocks (64 bytes) to the lanes
  // and 6 bytes to the tail.
  void Add(const unsigned char* p, size_t n) {  // n is a multiple of 32 except at the end
    size_t k = 0;
    for (; k + 32 <= n; k += 32)
      for (int nLane = 0; nLane < 4; ++nLane) {
        uint64_t nWord;
        // memcpy reads the word from an unaligned position, in host byte order.
        memcpy(&nWord, p + k + 8 * nLane, 8);
        m_nLanes[nLane] = Mix(m_nLanes[nLane], nWord);
      }
    for (; k < n; ++k) m_nTail = (m_nTail ^ p[k]) * kPrime1 + 1;
    m_nSize += n;
  }
  // Folds the byte count, the four lanes and the tail into one value, then mixes it with shifts
  // and a multiply. Empty input still gives a fixed value from the starting lanes.
  uint64_t Value() const {
    uint64_t n = m_nSize * kPrime2;
    for (uint64_t nLane : m_nLanes) n = Mix(n ^ nLane, nLane);
    n ^= m_nTail;
    n ^= n >> 33;
    n *= kPrime2;
    return n ^ (n >> 29);
  }

 private:
  uint64_t m_nLanes[4] = {1, 2, 3, 4};
  uint64_t m_nTail = 0;
  uint64_t m_nSize = 0;
};

struct Entry {
  uint64_t nSize;
  uint64_t nSum;
};
using Entries = std::map<std::string, Entry>;

// The manifest of one directory as last read, with the file's identity so a
// rewritten manifest is read again.
struct Cached {
  // Directory whose manifest is cached. The -1 defaults mark that no manifest has been seen yet.
  std::string sDir;
  int64_t nModified = -1;
  int64_t nBytes = -1;
  bool bPresent = false;
  Entries entries;
};
// Guards g_cached. The cache has a single slot, so alternating between two data directories
// rereads each manifest every time.
std::mutex g_hManifest;
Cached g_cached;

std::string ManifestPath(const std::string& sDataDir) { return sDataDir + "/" + kManifestName; }

// Reads lines of the form "size hexsum name" into pEntries. Malformed lines are skipped, and a
// repeated name keeps its last line. Returns false only when the file cannot be opened.
bool ReadEntries(const std::string& sPath, Entries* pEntries) {
  FILE* fp = fopen(sPath.c_str(), "rb");
  if (fp == nullptr) return false;
  char sLine[4096];
  while (fgets(sLine, sizeof(sLine), fp) != nullptr) {
    if (sLine[0] == '#') continue;
    unsigned long long nSize = 0, nSum = 0;
    int nUsed = 0;
    // %n stores the offset after the blanks that follow the checksum, so the name starts at its
    // first character and may contain spaces; nUsed stays 0 if %n was not reached.
    if (sscanf(sLine, "%llu %llx %n", &nSize, &nSum, &nUsed) < 2 || nUsed <= 0) continue;
    std::string sName = sLine + nUsed;
    while (!sName.empty() && (sName.back() == '\n' || sName.back() == '\r')) sName.pop_back();
    (*pEntries)[sName] = Entry{nSize, nSum};
  }
  fclose(fp);
  return true;
}

// The entries of sDataDir's manifest, read again when it changed. Called
// under g_hManifest; false when there is no manifest.
bool CurrentEntries(const std::string& sDataDir) {
  struct stat info;
  const std::string sPath = ManifestPath(sDataDir);
  // When the manifest is missing the cache is cleared, so a manifest that appears later is read
  // afresh.
  if (stat(sPath.c_str(), &info) != 0) {
    g_cached = Cached();
    return false;
  }
  // Modification time in nanoseconds; together with the size it identifies the version of the
  // manifest that was read.
  const int64_t nModified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  if (g_cached.sDir == sDataDir && g_cached.nModified == nModified &&
      g_cached.nBytes == static_cast<int64_t>(info.st_size))
    return g_cached.bPresent;
  g_cached = Cached();
  g_cached.sDir = sDataDir;
  g_cached.nModified = nModified;
  g_cached.nBytes = static_cast<int64_t>(info.st_size);
  // bPresent is false when the manifest vanished between stat and fopen.
  g_cached.bPresent = ReadEntries(sPath, &g_cached.entries);
  return g_cached.bPresent;
}

// sPath relative to sDataDir; empty when it lies elsewhere.
std::string RelativeName(const std::string& sDataDir, const std::string& sPath) {
  // sPath must begin with sDataDir, then '/', then at least one more character. Example: dir "/d"
  // and path "/d/Data/x" give "Data/x"; "/dx/y" gives "" because 'x' follows the prefix. Paths are
  // not normalised.
  if (sPath.size() <= sDataDir.size() + 1 || sPath.compare(0, sDataDir.size(), sDataDir) != 0 ||
      sPath[sDataDir.size()] != '/')
    return "";
  return sPath.substr(sDataDir.size() + 1);
}

bool WriteEntries(const std::string& sDataDir, const Entries& entries) {
  // Entries come out in the map's name order, with the checksum as 16 zero-padded hex digits,
  // which ReadEntries parses back with %llx.
  AtomicFileWriter writer(ManifestPath(sDataDir).c_str());
  std::ostringstream text;
  text << kHeader << "\n";
  for (const auto& entry : entries) {
    char sFields[64];
    snprintf(sFields, sizeof(sFields), "%" PRIu64 " %016" PRIx64 " ", entry.second.nSize,
             entry.second.nSum);
    text << sFields << entry.first << "\n";
  }
  const std::string sText = text.str();
  return writer.IsOpen() && writer.Write(sText.data(), sText.size()) && writer.Commit();
}
}  // namespace

// Fills both outputs only on success. The fallback path takes the size from fstat, not from the
// bytes read.
bool FileSizeAndChecksum(const std::string& sPath, uint64_t* pnSize, uint64_t* pnSum) {
  Checksum sum;
  // The pages are read where the page cache holds them (the loader has just
  // read the file): no copy, and one call maps them all.
  if (std::shared_ptr<const MappedFile> pFile = MappedFile::Open(sPath.c_str())) {
    sum.Add(pFile->Data(), pFile->Size());
    *pnSize = pFile->Size();
    *pnSum = sum.Value();
    return true;
  }
  FILE* fp = fopen(sPath.c_str(), "rb");
  if (fp == nullptr) return false;
  struct stat info;
  if (fstat(fileno(fp), &info) != 0) {
    fclose(fp);
    return false;
  }
  // Read in whole chunks but the last, so the lanes see the bytes as above.
  std::string sBuffer(kChunk, '\0');
  size_t nRead;
  while ((nRead = fread(&sBuffer[0], 1, kChunk, fp)) > 0)
    sum.Add(reinterpret_cast<const unsigned char*>(sBuffer.data()), nRead);
  const bool bOk = !ferror(fp);
  fclose(fp);
  if (!bOk) return false;
  *pnSize = static_cast<uint64_t>(info.st_size);
  *pnSum = sum.Value();
  return true;
}

// Stops at the first unreadable file and leaves the existing manifest untouched. Names are
// relative to sDataDir, and duplicates collapse into one entry. The cache is not touched here; the
// new modification time and size make the next lookup reread the manifest.
bool WriteManifest(const std::string& sDataDir, const std::vector<std::string>& vecFiles,
                   std::string* psError) {
  Entries entries;
  for (const std::string& sName : vecFiles) {
    Entry entry;
    if (!FileSizeAndChecksum(sDataDir + "/" + sName, &entry.nSize, &entry.nSum)) {
      *psError = "cannot read " + sDataDir + "/" + sName;
      return false;
    }
    entries[sName] = entry;
  }
  if (WriteEntries(sDataDir, entries)) return true;
  *psError = "cannot write " + ManifestPath(sDataDir);
  return false;
}

namespace {
// What the manifest of sDataDir records for sPath; false when it lists no
// such file or there is no manifest.
bool ExpectedEntry(const std::string& sDataDir, const std::string& sPath, Entry* pEntry) {
  // The lock covers only the lookup; callers hash the file after it is released.
  const std::string sName = RelativeName(sDataDir, sPath);
  std::lock_guard<std::mutex> lock(g_hManifest);
  if (sName.empty() || !CurrentEntries(sDataDir)) return false;
  const auto found = g_cached.entries.find(sName);
  if (found == g_cached.entries.end()) return false;
  *pEntry = found->second;
  return true;
}
}  // namespace

// Returns "" when the file is unlisted, there is no manifest, the file cannot be read, or size and
// checksum match. The size is compared first, so its message can give both byte counts.
std::string ManifestProblem(const std::string& sDataDir, const std::string& sPath) {
  Entry expected;
  if (!ExpectedEntry(sDataDir, sPath, &expected)) return "";
  Entry actual;
  if (!FileSizeAndChecksum(sPath, &actual.nSize, &actual.nSum)) return "";  // the loader says why
  if (actual.nSize != expected.nSize)
    return "damaged: " + std::to_string(actual.nSize) + " bytes, the data set's manifest says " +
           std::to_string(expected.nSize);
  if (actual.nSum != expected.nSum) return "damaged: its checksum differs from the data set's manifest";
  return "";
}

// True only when the file is listed and both its size and its checksum match; an unreadable file
// gives false.
bool ManifestVouchesFor(const std::string& sDataDir, const std::string& sPath) {
  Entry expected, actual;
  return ExpectedEntry(sDataDir, sPath, &expected) &&
         FileSizeAndChecksum(sPath, &actual.nSize, &actual.nSum) &&
         actual.nSize == expected.nSize && actual.nSum == expected.nSum;
}

// Looks the name up without hashing the file.
bool ManifestLists(const std::string& sDataDir, const std::string& sPath) {
  const std::string sName = RelativeName(sDataDir, sPath);
  std::lock_guard<std::mutex> lock(g_hManifest);
  return !sName.empty() && CurrentEntries(sDataDir) && g_cached.entries.count(sName) != 0;
}

bool UpdateManifestEntry(const std::string& sDataDir, const std::string& sPath) {
  const std::string sName = RelativeName(sDataDir, sPath);
  std::lock_guard<std::mutex> lock(g_hManifest);
  // No manifest, or a file the manifest does not list, counts as success and writes nothing. The
  // entries are copied, so the cache keeps the old values until the rewritten manifest is read
  // again. Hashing runs under the lock.
  if (sName.empty() || !CurrentEntries(sDataDir)) return true;
  Entries entries = g_cached.entries;
  const auto found = entries.find(sName);
  if (found == entries.end()) return true;
  if (!FileSizeAndChecksum(sPath, &found->second.nSize, &found->second.nSum)) return false;
  return WriteEntries(sDataDir, entries);
}
