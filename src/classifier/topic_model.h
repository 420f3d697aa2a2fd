// The topic model of the classification library.
//
// A document with the set F of distinct known features scores, for class c,
//   score(c) = bias[c] + |F| * feature_bias[c] + sum over f in F of w(f, c)
//              + (sum over f in F of v(f, c)) / sqrt(sum over f in F of idf(f)^2)
// and its class probabilities are the softmax of the scores. The first sum
// counts every feature alike, however long the document; the second is a
// second learner's, over the features weighted by idf and normalised per
// document, so it weighs each feature by its share of the document. Most
// w(f, c) and v(f, c) are 0 and only the others are stored.
//
// Text form, UTF-8, one record a line; lines starting with "#" and empty
// lines are comments:
//   format TAB <1 or 2>                      (optional, before the classes; 1 if absent)
//   classes TAB <name> TAB <name> ...        (2 to 64 names)
//   bias TAB <number> ...                    (one per class)
//   feature-bias TAB <number> ...            (one per class)
//   <n-gram> TAB <class>:<weight> ...        (one line per feature: w)
// In format 2 a feature line has two more fields, its idf and its v:
//   <n-gram> TAB <class>:<weight> ... TAB <idf> TAB <class>:<weight> ...
// (either list may be empty). Format 1 has no second learner (every v and
// idf is 0).
// An n-gram is written as NgramText() writes it; a class is its 0-based
// index. Load() trusts nothing: an unknown record or format, a wrong count,
// a class out of range, a number that does not parse, a repeated n-gram or a
// file without features fails with a message naming the file and line, and
// leaves the model empty.
#ifndef KAVEL_CLASSIFIER_TOPIC_MODEL_H_
#define KAVEL_CLASSIFIER_TOPIC_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kaveltc {

constexpr int kMaxClasses = 64;
// The newest format Load() reads.
constexpr int kModelFormat = 2;

class CTopicModel {
 public:
  // bUtf8Names: see platform_file.h.
  bool Load(const std::string& sPath, bool bUtf8Names, std::string* pError);
  bool Parse(const std::string& sText, const std::string& sName, std::string* pError);

  int ClassCount() const { return static_cast<int>(m_vecClasses.size()); }
  const std::string& ClassName(int c) const { return m_vecClasses[c]; }
  const std::vector<double>& Bias() const { return m_vecBias; }
  const std::vector<double>& FeatureBias() const { return m_vecFeatureBias; }
  size_t FeatureCount() const { return m_vecStart.empty() ? 0 : m_vecStart.size() - 1; }
  // True when the model has the normalised second part (format 2).
  bool Normalised() const { return !m_vecIdf2.empty(); }
  // idf(f)^2 of feature i (Normalised() models only).
  float SquaredIdf(int32_t i) const { return m_vecIdf2[i]; }

  // Index of the feature with this key, -1 when the model does not know it.
  int32_t Find(uint64_t nKey) const;
  // Hints to the processor that Find(nKey), or the weights of feature i,
  // will be read soon: lookups of many keys overlap their memory waits.
  void PrefetchKey(uint64_t nKey) const {
    if (!m_vecSlots.empty()) Prefetch(&m_vecSlots[static_cast<size_t>(nKey) & (m_vecSlots.size() - 1)]);
  }
  void PrefetchFeature(int32_t i) const { Prefetch(&m_vecStart[i]); }
  // The stored weights of feature i: [Begin, End) of ClassAt/WeightAt. A
  // class c < ClassCount() marks w(f, c); ClassCount() + c marks v(f, c).
  uint32_t Begin(int32_t i) const { return m_vecStart[i]; }
  uint32_t End(int32_t i) const { return m_vecStart[i + 1]; }
  uint8_t ClassAt(uint32_t k) const { return m_vecClass[k]; }
  float WeightAt(uint32_t k) const { return m_vecWeight[k]; }

 private:
  static void Prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
  }
  void Clear();
  bool AddFeature(uint64_t nKey);
  // Appends the class:weight pairs of [p, pEnd), class indices moved by
  // nOffset; the error when they do not parse or a class is out of range,
  // else null.
  const char* AddPairs(const char* p, const char* pEnd, int nOffset);

  std::vector<std::string> m_vecClasses;
  std::vector<double> m_vecBias;
  std::vector<double> m_vecFeatureBias;
  std::vector<uint32_t> m_vecStart;  // per feature, plus the end
  std::vector<uint8_t> m_vecClass;
  std::vector<float> m_vecWeight;
  std::vector<float> m_vecIdf2;  // per feature, format 2 only
  // Open-addressing table of keys. A slot holds its key and the feature's
  // index + 1 side by side (one cache line for a lookup); 0 marks it free.
  struct Slot {
    uint32_t nKeyLow = 0;
    uint32_t nKeyHigh = 0;
    int32_t nFeature = 0;
    uint64_t Key() const { return static_cast<uint64_t>(nKeyHigh) << 32 | nKeyLow; }
  };
  std::vector<Slot> m_vecSlots;
};

}  // namespace kaveltc

#endif  // KAVEL_CLASSIFIER_TOPIC_MODEL_H_
