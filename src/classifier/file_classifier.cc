/*
 * Classifies a file's text: reads it in kChunk-byte pieces, feeds each document (a line, or the
 * whole file) through the decoder into a CDocumentScorer, and writes one result line per document
 * to a temporary file that replaces sResult only after every write and close has succeeded. In
 * CFileRun, Feed splits at newlines, EndDocument scores and buffers a line, and Flush writes the
 * buffer out.
 */
#include "classifier/file_classifier.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "classifier/document_scorer.h"
#include "classifier/platform_file.h"

namespace kaveltc {

namespace {
constexpr size_t kChunk = 1 << 16;

struct FileCloser {
  void operator()(std::FILE* p) const { std::fclose(p); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// "0.1234": four decimals with a point, without the C library's locale.
void AppendScore(double v, std::string* pOut) {
  // The negated test also catches NaN, which becomes 0; clamping to [0, 1] keeps n at most 10000,
  // so the first digit is 0 or 1.
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  // For example 0.66667 gives n = 6667, written "0.6667".
  const long n = std::lround(v * 10000.0);
  char s[8];
  s[0] = static_cast<char>('0' + n / 10000);
  s[1] = '.';
  s[2] = static_cast<char>('0' + n / 1000 % 10);
  s[3] = static_cast<char>('0' + n / 100 % 10);
  s[4] = static_cast<char>('0' + n / 10 % 10);
  s[5] = static_cast<char>('0' + n % 10);
  pOut->append(s, 6);
}

// Reads the input, feeds documents to the scorer and collects result lines.
class CFileRun {
 public:
  CFileRun(const ClassifierData& data, bool bLines, std::FILE* pOut)
      : m_data(data), m_bLines(bLines), m_pOut(pOut), m_scorer(data.model),
        m_decoder(data.bUtf8, &data.gbk) {
    m_scorer.Begin();
  }

  // Returns false when a write fails.
  bool Feed(const char* p, size_t n) {
    while (n > 0) {
      const char* pNewline = m_bLines ? static_cast<const char*>(std::memchr(p, '\n', n)) : nullptr;
      const size_t nPart = pNewline != nullptr ? static_cast<size_t>(pNewline - p) : n;
      Decode(p, nPart);
      if (pNewline == nullptr) break;
      // Every newline ends a document, an empty line included, which gets an empty result line, so
      // output lines stay in step with input lines.
      if (!EndDocument()) return false;
      p += nPart + 1;
      n -= nPart + 1;
    }
    return true;
  }

  // Ends the last document and writes what is left; false when a write
  // fails. A final line without "\n" is a document, an empty remainder after
  // the last "\n" is not; in whole-file mode there is always one document.
  bool Finish() {
    // m_bOpen is false right after a trailing newline, so no extra document is scored; in
    // whole-file mode even an empty file gives one empty result line.
    if ((m_bOpen || !m_bLines) && !EndDocument()) return false;
    return Flush();
  }

  int Documents() const { return m_nDocuments > INT_MAX ? INT_MAX : static_cast<int>(m_nDocuments); }

 private:
  void Decode(const char* p, size_t n) {
    if (n == 0) return;
    m_bOpen = true;
    m_vecCodes.clear();
    m_decoder.Decode(p, n, &m_vecCodes);
    m_scorer.Add(m_vecCodes.data(), m_vecCodes.size());
  }

  bool EndDocument() {
    m_vecCodes.clear();
    // Whatever Finish appends still belongs to this document, so it reaches the scorer before End.
    m_decoder.Finish(&m_vecCodes);
    m_scorer.Add(m_vecCodes.data(), m_vecCodes.size());
    const bool bScored = m_scorer.End(&m_vecProb);
    AppendResultLine(m_data.model, m_vecProb, !bScored, &m_sBuffer);
    m_sBuffer.push_back('\n');
    ++m_nDocuments;
    m_scorer.Begin();
    m_bOpen = false;
    // Output goes out once the buffer holds at least kChunk bytes; a failed write stops the run.
    return m_sBuffer.size() < kChunk || Flush();
  }

  bool Flush() {
    if (!m_sBuffer.empty() &&
        std::fwrite(m_sBuffer.data(), 1, m_sBuffer.size(), m_pOut) != m_sBuffer.size()) {
      return false;
    }
    m_sBuffer.clear();
    return true;
  }

  const ClassifierData& m_data;
  const bool m_bLines;
  std::FILE* m_pOut;
  CDocumentScorer m_scorer;
  CTextDecoder m_decoder;
  std::vector<uint32_t> m_vecCodes;
  std::vector<double> m_vecProb;
  std::string m_sBuffer;
  bool m_bOpen = false;  // the current line has bytes
  long long m_nDocuments = 0;
};
}  // namespace

bool LoadClassifierData(const std::string& sDir, bool bUtf8, ClassifierData* pData,
                        std::string* pError) {
  // An empty directory means the working one, and a separator is added only when missing, so
  // "data" and "data/" both give "data/topics.model".
  std::string sBase = sDir.empty() ? std::string(".") : sDir;
  if (sBase.back() != '/' && sBase.back() != '\\') sBase += '/';
  pData->bUtf8 = bUtf8;
  // The && stops at the first failed load, so the gbk table is not read after the model fails.
  return pData->model.Load(sBase + "topics.model", bUtf8, pError) &&
         pData->gbk.Load(sBase + "gbk.table", bUtf8, pError);
}

void AppendResultLine(const CTopicModel& model, const std::vector<double>& vecProb, bool bBlank,
                      std::string* pOut) {
  if (bBlank) return;
  const int nClasses = model.ClassCount();
  // A fixed array of class indices, so ClassCount must not exceed kMaxClasses.
  int nOrder[kMaxClasses];
  for (int c = 0; c < nClasses; ++c) nOrder[c] = c;
  // A stable sort keeps classes of equal probability in model order, so ties print the same way
  // every run.
  std::stable_sort(nOrder, nOrder + nClasses,
                   [&](int a, int b) { return vecProb[a] > vecProb[b]; });
  for (int i = 0; i < nClasses; ++i) {
    if (i > 0) pOut->push_back('\t');
    pOut->append(model.ClassName(nOrder[i]));
    pOut->push_back('\t');
    AppendScore(vecProb[nOrder[i]], pOut);
  }
}

int ClassifyFile(const ClassifierData& data, const std::string& sInput,
                 const std::string& sResult, bool bLines, std::string* pError) {
  FilePtr pIn(OpenFileStream(sInput, "rb", data.bUtf8));
  if (!pIn) {
    *pError = "Cannot open file " + sInput;
    return -1;
  }
  // The process id and a per-process counter keep temporary names apart across processes and
  // across concurrent calls writing the same result.
  static std::atomic<long> s_nSerial(0);
  const std::string sTemp =
      sResult + ".tmp" + std::to_string(ProcessId()) + "-" + std::to_string(++s_nSerial);
  FilePtr pOut(OpenFileStream(sTemp, "wb", data.bUtf8));
  if (!pOut) {
    *pError = "Cannot write file " + sResult;
    return -1;
  }
  // Closes the output before removing the temporary file, so no partial result is left behind or
  // renamed.
  auto fail = [&](const std::string& sMessage) {
    pOut.reset();
    RemoveFile(sTemp, data.bUtf8);
    *pError = sMessage;
    return -1;
  };
  CFileRun run(data, bLines, pOut.get());
  std::vector<char> vecChunk(kChunk);
  bool bStart = true;
  while (true) {
    size_t n = std::fread(vecChunk.data(), 1, vecChunk.size(), pIn.get());
    if (n == 0) break;
    const char* p = vecChunk.data();
    if (bStart) {
      bStart = false;
      // A UTF-8 byte-order mark is dropped only at the very start, and only when the first read
      // returned all three of its bytes.
      if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        p += 3;
        n -= 3;
      }
    }
    if (!run.Feed(p, n)) return fail("Cannot write file " + sResult);
  }
  if (std::ferror(pIn.get())) return fail("Cannot read file " + sInput);
  if (!run.Finish()) return fail("Cannot write file " + sResult);
  // Released so that fflush and fclose can be checked here, because buffered data may still fail
  // to reach the file.
  std::FILE* pRaw = pOut.release();
  if (std::fflush(pRaw) != 0 || std::ferror(pRaw)) {
    std::fclose(pRaw);
    RemoveFile(sTemp, data.bUtf8);
    *pError = "Cannot write file " + sResult;
    return -1;
  }
  if (std::fclose(pRaw) != 0) {
    RemoveFile(sTemp, data.bUtf8);
    *pError = "Cannot write file " + sResult;
    return -1;
  }
  // The result appears under sResult only after the temporary file was written and closed without
  // error.
  if (!RenameOver(sTemp, sResult, data.bUtf8)) {
    RemoveFile(sTemp, data.bUtf8);
    *pError = "Cannot write file " + sResult;
    return -1;
  }
  return run.Documents();
}

}  // namespace kaveltc
