// The words and entities of a text, and the segmenting program's output for
// a text of lines.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/worker_pool.h"
#include "entity/entity_model.h"
#include "kavel/caller_code.h"
#include "kavel/kavel.h"
#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/piece_output.h"
#include "programs/kavel_segment/piece_runner.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"

namespace {
// Copies a NUL-terminated text into a fixed field, cut to fit.
template <size_t N>
void CopyField(char (&sField)[N], const char* sText) {
  const size_t n = strnlen(sText, N - 1);
  memcpy(sField, sText, n);
  sField[n] = 0;
}

// Appends the words of a text as the segmenting program finds them for one
// line; the caller holds the processor of output and reads the changeable
// dictionaries.
void AddWords(PieceOutput& output, const char* pText, size_t nLength, bool bTag,
              std::vector<KV_Word>& vecWords) {
  if (nLength == 0) return;
  InputPiece piece;
  piece.nLine = 1;
  piece.bLineEnd = true;
  piece.sText.assign(pText, nLength);
  for (const PieceOutput::Word& word : output.Words(piece)) {
    KV_Word item;
    memset(&item, 0, sizeof(item));
    item.start = word.nStart;
    item.length = word.nEnd - word.nStart;
    if (word.pRecord != nullptr) {
      item.type = word.pRecord->word_type;
      if (bTag) CopyField(item.tag, word.pRecord->sPOS);
    }
    vecWords.push_back(item);
  }
}

// The words of a text as the segmenting program finds them for one line.
std::vector<KV_Word> WordsOf(const char* pText, size_t nLength, bool bTag) {
  std::vector<KV_Word> vecWords;
  if (nLength == 0) return vecWords;
  const OutputOptions options = CallerOptions(bTag, false);
  CWorkerLease worker;
  PieceOutput output(options, worker.System());
  AddWords(output, pText, nLength, bTag, vecWords);
  return vecWords;
}

// Turns the byte ranges of the words of a text, vecWords[nFirst] on, into
// character ranges. A character the engine saw as several symbols stays
// whole in the word where it starts; a word left with no character of its
// own is dropped.
void CountInChars(const char* pText, size_t nLength, std::vector<KV_Word>& vecWords,
                  size_t nFirst) {
  const bool bUtf8 = g_nCallerEncoding == KV_UTF8;
  size_t nKept = nFirst;
  int nChars = 0;
  int nByte = 0;
  for (size_t k = nFirst; k < vecWords.size(); ++k) {
    const KV_Word& word = vecWords[k];
    const int nEnd = word.start + word.length;
    int nCount = 0;
    while (nByte < nEnd) {
      const unsigned char c = static_cast<unsigned char>(pText[nByte]);
      if (bUtf8) {
        if ((c & 0xC0) != 0x80) ++nCount;
        ++nByte;
      } else {
        ++nCount;
        nByte += c >= 0x81 && nByte + 1 < static_cast<int>(nLength) ? 2 : 1;
      }
    }
    if (nCount == 0) continue;
    KV_Word item = word;
    item.start = nChars;
    item.length = nCount;
    nChars += nCount;
    vecWords[nKept++] = item;
  }
  vecWords.resize(nKept);
}

// The entities of a text from the engine's entity stage, each span of
// records mapped onto the bytes of the words those records make.
std::vector<KV_Entity> EntitiesOf(const char* pText, size_t nLength) {
  std::vector<KV_Entity> vecEntities;
  if (nLength == 0) return vecEntities;
  OutputOptions options = CallerOptions(true, false);
  options.bEntities = true;
  InputPiece piece;
  piece.nLine = 1;
  piece.bLineEnd = true;
  piece.sText.assign(pText, nLength);
  CWorkerLease worker;
  CMainSystem* pSystem = worker.System();
  PieceOutput output(options, pSystem);
  const std::vector<PieceOutput::Word>& vecWords = output.Words(piece);
  int nRecords = 0;
  const result_t* pRecords = pSystem->GetResult(&nRecords);
  if (pRecords == nullptr || nRecords <= 0) return vecEntities;
  std::vector<int> vecStart(static_cast<size_t>(nRecords), -1);
  std::vector<int> vecEnd(static_cast<size_t>(nRecords), -1);
  for (const PieceOutput::Word& word : vecWords) {
    if (word.pRecord == nullptr) continue;
    const long k = word.pRecord - pRecords;
    if (k < 0 || k >= nRecords) continue;
    vecStart[k] = word.nStart;
    vecEnd[k] = word.nEnd;
  }
  for (const EntitySpan& span : pSystem->GetEntities()) {
    if (span.nFirst < 0 || span.nLast >= nRecords || span.nFirst > span.nLast) continue;
    int nStart = vecStart[span.nFirst], nEnd = vecEnd[span.nLast];
    if (span.nCutStart != 0 || span.nCutEnd != 0) {
      // A name inside a word: its own bytes, within the word's.
      int nFrom, nTo;
      EntityBytes(span, pRecords, &nFrom, &nTo);
      output.InputRange(piece, nFrom, nTo);
      nStart = nFrom > nStart ? nFrom : nStart;
      nEnd = nTo < nEnd ? nTo : nEnd;
    }
    if (nStart < 0 || nEnd <= nStart) continue;
    KV_Entity entity;
    memset(&entity, 0, sizeof(entity));
    entity.start = nStart;
    entity.length = nEnd - nStart;
    CopyField(entity.type, EntityTypeName(span.nType));
    vecEntities.push_back(entity);
  }
  return vecEntities;
}

// The text as a file to read (the line reader reads file descriptors): a
// memory file holding a copy. Null on failure.
FILE* OpenText(const char* pText, size_t nLength) {
  const int fd = memfd_create("kavel-lines", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  for (size_t nDone = 0; nDone < nLength;) {
    const ssize_t n = write(fd, pText + nDone, nLength - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return nullptr;
    }
    nDone += static_cast<size_t>(n);
  }
  FILE* fp = lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "rb") : nullptr;
  if (fp == nullptr) close(fd);
  return fp;
}

// A NUL-terminated text in malloc'd memory, handed over as it is. Failure
// to grow is remembered, and Release then answers null.
class MallocText {
 public:
  explicit MallocText(size_t nCapacity)
      : m_pText(static_cast<char*>(malloc(nCapacity + 1))), m_nCapacity(nCapacity) {
    if (m_pText != nullptr) m_pText[0] = 0;
  }
  ~MallocText() { free(m_pText); }
  MallocText(const MallocText&) = delete;
  MallocText& operator=(const MallocText&) = delete;

  bool Append(const char* p, size_t n) {
    if (m_pText == nullptr) return false;
    if (n > m_nCapacity - m_nSize) {
      const size_t nCapacity = std::max(m_nCapacity * 2, m_nSize + n);
      char* pGrown = static_cast<char*>(realloc(m_pText, nCapacity + 1));
      if (pGrown == nullptr) {
        free(m_pText);
        m_pText = nullptr;
        return false;
      }
      m_pText = pGrown;
      m_nCapacity = nCapacity;
    }
    memcpy(m_pText + m_nSize, p, n);
    m_nSize += n;
    m_pText[m_nSize] = 0;
    return true;
  }
  size_t Size() const { return m_nSize; }
  char* Release() {
    char* p = m_pText;
    m_pText = nullptr;
    return p;
  }

 private:
  char* m_pText;
  size_t m_nCapacity;
  size_t m_nSize = 0;
};

// Hands the items that fill (a callable taking the vector, false on failure
// it has reported) gives to the caller as a malloc'd array, their number in
// *pCount; null, with sCall named, when memory runs out.
template <typename T, typename Fill>
T* HandOut(const char* sCall, size_t* pCount, Fill fill) {
  try {
    if (pCount != nullptr) *pCount = 0;
    std::vector<T> vecItems;
    if (!fill(vecItems)) return nullptr;
    T* pItems = CopyArray(vecItems);
    if (pItems == nullptr) SetFailure(std::string(sCall) + ": out of memory");
    else if (pCount != nullptr) *pCount = vecItems.size();
    return pItems;
  } catch (...) {
    SetFailure(std::string(sCall) + ": out of memory");
    return nullptr;
  }
}

}  // namespace

KV_Word* KV_Segment(const char* text, size_t length, int tagged, size_t* count) {
  return HandOut<KV_Word>("KV_Segment", count, [&](std::vector<KV_Word>& vecWords) {
    if (!CheckText("KV_Segment", text, length)) return false;
    vecWords = WordsOf(text, length, tagged != 0);
    return true;
  });
}

KV_Word* KV_SegmentChars(const char* text, size_t length, int tagged, size_t* count) {
  return HandOut<KV_Word>("KV_SegmentChars", count, [&](std::vector<KV_Word>& vecWords) {
    if (!CheckText("KV_SegmentChars", text, length)) return false;
    vecWords = WordsOf(text, length, tagged != 0);
    CountInChars(text, length, vecWords, 0);
    return true;
  });
}

KV_Word* KV_SegmentCharsOfTexts(const char* const* texts, const size_t* lengths, size_t count,
                                int tagged, size_t* counts, size_t* total) {
  const char* sCall = "KV_SegmentCharsOfTexts";
  return HandOut<KV_Word>(sCall, total, [&](std::vector<KV_Word>& vecWords) {
    if (!CheckStarted(sCall)) return false;
    if (count > 0 && (texts == nullptr || lengths == nullptr || counts == nullptr)) {
      SetFailure(std::string(sCall) + ": the text list is null");
      return false;
    }
    for (size_t k = 0; k < count; ++k)
      if (!CheckText(sCall, texts[k], lengths[k])) return false;
    const OutputOptions options = CallerOptions(tagged != 0, false);
    CWorkerLease worker(false);
    PieceOutput output(options, worker.System());
    for (size_t k = 0; k < count; ++k) {
      const size_t nFirst = vecWords.size();
      {
        // A read scope per text, as a call per text takes: a word the
        // engine learns from one text serves the next.
        CDictReadScope dicts;
        AddWords(output, texts[k], lengths[k], tagged != 0, vecWords);
      }
      CountInChars(texts[k], lengths[k], vecWords, nFirst);
      counts[k] = vecWords.size() - nFirst;
    }
    return true;
  });
}

KV_Entity* KV_Entities(const char* text, size_t length, size_t* count) {
  return HandOut<KV_Entity>("KV_Entities", count, [&](std::vector<KV_Entity>& vecEntities) {
    if (!CheckText("KV_Entities", text, length)) return false;
    vecEntities = EntitiesOf(text, length);
    return true;
  });
}

char* KV_SegmentLines(const char* text, size_t length, int options, long first_line,
                      size_t* out_length) {
  try {
    if (out_length != nullptr) *out_length = 0;
    if (!CheckText("KV_SegmentLines", text, length)) return nullptr;
    // The output is built where the caller gets it: no copy at the end, and
    // large blocks grow by remapping rather than copying.
    const bool bJson = (options & KV_LINES_JSON) != 0;
    MallocText out(std::min(length * (bJson ? 8 : 2), size_t(1) << 28) + 4096);
    if (length > 0) {
      const OutputOptions output = CallerOptions((options & KV_LINES_TAG) != 0, bJson);
      ReaderMode mode = ReaderModeFor(output);
      if ((options & KV_LINES_FILE_START) == 0) mode.bUtf8Bom = mode.bUtf16 = false;
      FILE* fp = OpenText(text, length);
      if (fp == nullptr) {
        SetFailure("KV_SegmentLines: cannot read the text");
        return nullptr;
      }
      LineReader reader(fp, mode);
      reader.SetLinesBefore(first_line > 0 ? first_line - 1 : 0);
      // Long runs read the changeable dictionaries one line at a time.
      CWorkerLease worker(false);
      RunPieces(reader, output, {worker.System()}, [&](long, const std::string& sPiece) {
        return out.Append(sPiece.data(), sPiece.size());
      });
      fclose(fp);
    }
    const size_t nOut = out.Size();
    char* pOut = out.Release();
    if (pOut == nullptr) {
      SetFailure("KV_SegmentLines: out of memory");
      return nullptr;
    }
    if (out_length != nullptr) *out_length = nOut;
    return pOut;
  } catch (...) {
    SetFailure("KV_SegmentLines: out of memory");
    return nullptr;
  }
}
