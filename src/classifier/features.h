// The features of a document: character n-grams of its folded text.
//
// Folding maps full-width ASCII to ASCII, ASCII capitals to small letters,
// every digit to "0", and blanks, control characters and undecodable bytes
// to one blank. A run of blanks and a run of digits each become a single
// symbol, and blanks at either end are dropped. The folded document is framed
// by the symbols kBegin and kEnd; its features are every n-gram of
// 1 <= n <= kMaxOrder consecutive symbols, except the one-symbol grams of the
// frame and of the blank. A feature is identified by the 64-bit key of its
// symbols (NgramKey); the trainer and the library share this code, so a
// model's n-grams are read back under the keys the library computes.
#ifndef KAVEL_CLASSIFIER_FEATURES_H_
#define KAVEL_CLASSIFIER_FEATURES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kaveltc {

constexpr uint32_t kBegin = 0x02;
constexpr uint32_t kEnd = 0x03;
constexpr uint32_t kBlank = 0x20;
constexpr int kMaxOrder = 3;

// The folded form of one code point (kBlank for every kind of blank).
uint32_t FoldChar(uint32_t c);

// The key of the n-gram p[0..n-1] of folded symbols.
uint64_t NgramKey(const uint32_t* p, int n);

// Text form of an n-gram in model tables: UTF-8, with "\b" for kBegin, "\e"
// for kEnd, "\s" for the blank and "\\" for a backslash.
std::string NgramText(const uint32_t* p, int n);
// Parses NgramText's form; false when the text is not one (bad escape or
// UTF-8, no symbols, more than kMaxOrder symbols).
bool ParseNgram(const std::string& sText, std::vector<uint32_t>* pSymbols);

// Streams the features of one document. Begin(), then Add() with code
// points in any number of pieces, then End(); each call appends the keys of
// the n-grams it completes to *pKeys (a document's keys may repeat).
class CFeatureExtractor {
 public:
  void Begin(std::vector<uint64_t>* pKeys);
  void Add(const uint32_t* p, size_t n, std::vector<uint64_t>* pKeys);
  void End(std::vector<uint64_t>* pKeys);
  // Number of symbols other than the frame and blanks seen since Begin().
  size_t Symbols() const { return m_nSymbols; }
  // When set, every key appended is matched by its NgramText() appended
  // here (for the trainer, which writes n-grams by name).
  void SetTextSink(std::vector<std::string>* pTexts) { m_pTexts = pTexts; }

 private:
  void Emit(uint32_t c, std::vector<uint64_t>* pKeys);

  uint32_t m_sLast[kMaxOrder] = {0, 0, 0};  // last symbols, newest last
  int m_nLast = 0;
  bool m_bBlankPending = false;
  size_t m_nSymbols = 0;
  std::vector<std::string>* m_pTexts = nullptr;
};

}  // namespace kaveltc

#endif  // KAVEL_CLASSIFIER_FEATURES_H_
