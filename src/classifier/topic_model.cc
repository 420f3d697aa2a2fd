/*
 * Reads a tab-separated text model into flat arrays: class names, per-class bias and feature-bias
 * vectors, and for feature f the class:weight pairs from m_vecStart[f] up to m_vecStart[f+1] in
 * the parallel arrays m_vecClass and m_vecWeight. In format 2 a feature also holds a squared idf
 * and a second pair list whose class indices are shifted up by the class count. Features are keyed
 * by a 64-bit n-gram key in an open-addressing table with linear probing, and Find maps a key back
 * to a feature index. Parse accepts an optional format line first, then the classes line, then
 * bias, feature-bias and feature lines in any order; any failure calls Clear.
 */
#include "classifier/topic_model.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "classifier/features.h"
#include "classifier/platform_file.h"

namespace kaveltc {

namespace {
// Splits at tabs.
std::vector<std::string> SplitTabs(const std::string& s) {
  // Always yields at least one field; "a\t\tb" gives three with an empty middle one, and a
  // trailing tab gives an empty last field.
  std::vector<std::string> vec;
  size_t nPos = 0;
  while (true) {
    const size_t nTab = s.find('\t', nPos);
    vec.push_back(s.substr(nPos, nTab == std::string::npos ? std::string::npos : nTab - nPos));
    if (nTab == std::string::npos) break;
    nPos = nTab + 1;
  }
  return vec;
}

// A finite number in C-locale notation that spans the whole field. The
// common form of model weights, a plain decimal of at most 15 digits, is
// read directly: its digits and the power of ten are exact doubles, so one
// division rounds as strtod does. Everything else goes to strtod.
bool ParseNumber(const char* p, const char* pEnd, double* pValue) {
  if (p == pEnd) return false;
  const char* q = p;
  const bool bMinus = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  uint64_t nDigits = 0;
  int nCount = 0, nDecimals = 0;
  bool bPoint = false, bPlain = true;
  for (; q < pEnd && bPlain; ++q) {
    if (*q >= '0' && *q <= '9') {
      nDigits = nDigits * 10 + static_cast<uint64_t>(*q - '0');
      ++nCount;
      // Counts only the digits after the point; for "0.25", nDigits is 25 and nDecimals is 2, so
      // the value is 25 / 1e2.
      nDecimals += bPoint;
    } else if (*q == '.' && !bPoint) {
      bPoint = true;
    } else {
      bPlain = false;
    }
  }
  // nDecimals ≤ nCount ≤ 15 keeps the kTen index in range and nDigits below 2^53, so it converts
  // exactly. "." and "-" have no digits and fall through to strtod, which rejects them.
  if (bPlain && nCount > 0 && nCount <= 15) {
    static const double kTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                  1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(nDigits) / kTen[nDecimals];
    *pValue = bMinus ? -v : v;
    return true;
  }
  for (const char* r = p; r < pEnd; ++r) {
    const char c = *r;
    // The filter keeps out forms strtod would accept but a model must not use, such as leading
    // blanks, "inf", "nan" and hex numbers.
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) {
      return false;
    }
  }
  std::string s(p, pEnd);
  char* pStop = nullptr;
  // strtod only sets errno, so it is reset; ERANGE from overflow or underflow, for example
  // "1e-400", is rejected.
  errno = 0;
  const double v = std::strtod(s.c_str(), &pStop);
  if (pStop != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return false;
  *pValue = v;
  return true;
}

bool ParseNumbers(const std::string& sField, size_t nCount, std::vector<double>* pOut) {
  pOut->clear();
  const char* p = sField.c_str();
  const char* pEnd = p + sField.size();
  // Numbers are separated by single spaces; a doubled or leading space makes an empty token that
  // ParseNumber refuses, while one trailing space is accepted.
  while (p < pEnd) {
    const char* q = p;
    while (q < pEnd && *q != ' ') ++q;
    double v = 0;
    if (!ParseNumber(p, q, &v)) return false;
    pOut->push_back(v);
    p = q < pEnd ? q + 1 : q;
  }
  return pOut->size() == nCount;
}

// Slots for nFeatures keys: a power of two at least 3/2 of them, so linear
// probing stays short while the table stays small.
size_t SlotCount(size_t nFeatures) {
  // Example: 1000 features need at least 1500 slots, so 2048. A power of two lets a mask replace
  // the modulo, and there are always more slots than keys, so probing finds an empty slot.
  size_t n = 16;
  while (n < nFeatures + nFeatures / 2) n *= 2;
  return n;
}
}  // namespace

void CTopicModel::Clear() {
  m_vecClasses.clear();
  m_vecBias.clear();
  m_vecFeatureBias.clear();
  m_vecStart.clear();
  m_vecClass.clear();
  m_vecWeight.clear();
  m_vecIdf2.clear();
  m_vecSlots.clear();
}

bool CTopicModel::Load(const std::string& sPath, bool bUtf8Names, std::string* pError) {
  std::string sText;
  if (!ReadWholeFile(sPath, bUtf8Names, &sText)) {
    // Cleared so a failed read also leaves an empty model.
    Clear();
    *pError = "Cannot open file " + sPath;
    return false;
  }
  return Parse(sText, sPath, pError);
}

bool CTopicModel::Parse(const std::string& sText, const std::string& sName, std::string* pError) {
  Clear();
  int nLine = 0;
  auto fail = [&](const std::string& sWhat) {
    Clear();
    *pError = "Damaged model file " + sName + " at line " + std::to_string(nLine) + ": " + sWhat;
    return false;
  };
  // First pass: count the lines and the class:weight pairs to size the key
  // table and the weight arrays once.
  size_t nLines = 0, nPairs = 0;
  // Upper bounds used only for sizing: every feature is one line, and every pair holds a colon,
  // though other colons are counted too.
  for (char c : sText) {
    nLines += c == '\n';
    nPairs += c == ':';
  }
  // nLines + 1 covers a last line without "\n", so the key table always has more slots than
  // features.
  m_vecSlots.assign(SlotCount(nLines + 1), Slot());
  m_vecStart.reserve(nLines + 2);
  m_vecClass.reserve(nPairs);
  m_vecWeight.reserve(nPairs);
  // The leading 0 is where feature 0's pairs begin; each feature then pushes its end, which is
  // also the next feature's start.
  m_vecStart.push_back(0);

  std::vector<uint32_t> vecSymbols;
  size_t nPos = 0;
  std::string sLine;
  int nFormat = 0;  // 0 until a record other than the format is read
  while (NextTableLine(sText, &nPos, &nLine, &sLine)) {
    const size_t nTab = sLine.find('\t');
    const size_t nClasses = m_vecClasses.size();
    // With no tab, nTab is npos and the whole line is compared.
    if (sLine.compare(0, nTab, "format") == 0) {
      // Any other record sets nFormat to 1 below, so a format line after it, or a second one,
      // fails here.
      if (nFormat != 0) return fail("the format must come first, once");
      const std::string sValue = nTab == std::string::npos ? "" : sLine.substr(nTab + 1);
      if (sValue != "1" && sValue != "2") {
        return fail("model format " + sValue + " is not one this library reads (1 to " +
                    std::to_string(kModelFormat) + ")");
      }
      nFormat = sValue[0] - '0';
      if (nFormat == 2) m_vecIdf2.reserve(nLines + 1);
      continue;
    }
    if (nFormat == 0) nFormat = 1;
    if (sLine.compare(0, nTab, "classes") == 0) {
      const std::vector<std::string> vecFields = SplitTabs(sLine);
      if (nClasses != 0) return fail("the classes are given twice");
      // The fields include the "classes" head, so this allows 2 to kMaxClasses names.
      if (vecFields.size() < 3 || vecFields.size() > kMaxClasses + 1u) {
        return fail("a model has 2 to 64 classes");
      }
      for (size_t i = 1; i < vecFields.size(); ++i) {
        if (vecFields[i].empty()) return fail("empty class name");
        m_vecClasses.push_back(vecFields[i]);
      }
      continue;
    }
    // Bias vectors and class indices are checked against the class count, so classes must be known
    // first.
    if (nClasses == 0) return fail("the classes must come first");
    if (nTab == std::string::npos) return fail("expected tab-separated fields");
    const std::string sHead = sLine.substr(0, nTab);
    if (sHead == "bias" || sHead == "feature-bias") {
      std::vector<double>* pVec = sHead == "bias" ? &m_vecBias : &m_vecFeatureBias;
      if (!pVec->empty()) return fail(sHead + " is given twice");
      // Exactly one field after the head, holding exactly nClasses numbers.
      if (sLine.find('\t', nTab + 1) != std::string::npos ||
          !ParseNumbers(sLine.substr(nTab + 1), nClasses, pVec)) {
        return fail("expected " + std::to_string(nClasses) + " numbers");
      }
      continue;
    }
    // The fields of a feature line: two in format 1, four in format 2.
    // pFields[i] starts field i + 1, and ends one before pFields[i + 1].
    const int nWanted = nFormat == 1 ? 1 : 3;
    const char* sCount =
        nFormat == 1 ? "expected two tab-separated fields" : "expected four tab-separated fields";
    const char* pFields[4];
    int nFields = 1;
    pFields[0] = sLine.c_str() + nTab + 1;
    for (const char* p = pFields[0]; *p != '\0'; ++p) {
      if (*p != '\t') continue;
      if (nFields == nWanted) return fail(sCount);
      pFields[nFields++] = p + 1;
    }
    if (nFields != nWanted) return fail(sCount);
    // Points one past the terminating NUL, so pFields[last] - 1 is the line's end, as each earlier
    // field ends at the tab before the next.
    pFields[nFields] = sLine.c_str() + sLine.size() + 1;
    if (!ParseNgram(sHead, &vecSymbols)) return fail("not an n-gram: " + sHead);
    // AddFeature runs before m_vecStart grows, so m_vecStart.size() is this feature's index + 1;
    // pushing m_vecStart later depends on this order.
    if (!AddFeature(NgramKey(vecSymbols.data(), static_cast<int>(vecSymbols.size())))) {
      return fail("repeated n-gram " + sHead);
    }
    const char* sPairs = AddPairs(pFields[0], pFields[1] - 1, 0);
    if (sPairs != nullptr) return fail(sPairs);
    if (nFormat == 2) {
      double nIdf = -1;
      if (!ParseNumber(pFields[1], pFields[2] - 1, &nIdf) || nIdf < 0) {
        return fail("expected an idf of 0 or more");
      }
      // Stored squared, as a float.
      m_vecIdf2.push_back(static_cast<float>(nIdf * nIdf));
      // Offsetting by nClasses puts this list's indices in nClasses..2·nClasses−1 inside the same
      // pair range, so the two lists stay apart.
      sPairs = AddPairs(pFields[2], pFields[3] - 1, static_cast<int>(nClasses));
      if (sPairs != nullptr) return fail(sPairs);
    }
    m_vecStart.push_back(static_cast<uint32_t>(m_vecClass.size()));
  }
  if (m_vecClasses.empty()) return fail("no classes");
  if (m_vecBias.empty() || m_vecFeatureBias.empty()) return fail("bias or feature-bias missing");
  if (FeatureCount() == 0) return fail("no features");
  return true;
}

const char* CTopicModel::AddPairs(const char* p, const char* pEnd, int nOffset) {
  const double nClasses = static_cast<double>(m_vecClasses.size());
  // An empty field adds no pairs, so a feature may have none.
  while (p < pEnd) {
    const char* q = p;
    while (q < pEnd && *q != ' ') ++q;
    const char* pColon = p;
    while (pColon < q && *pColon != ':') ++pColon;
    double nClass = -1;
    double nWeight = 0;
    if (pColon == q || !ParseNumber(p, pColon, &nClass) || !ParseNumber(pColon + 1, q, &nWeight)) {
      return "expected class:weight pairs";
    }
    // The class may be written as any integral number, so "2.0" is class 2 and "1.5" is refused.
    if (nClass < 0 || nClass >= nClasses || nClass != std::floor(nClass)) {
      return "class index out of range";
    }
    m_vecClass.push_back(static_cast<uint8_t>(nClass + nOffset));
    m_vecWeight.push_back(static_cast<float>(nWeight));
    p = q < pEnd ? q + 1 : q;
  }
  return nullptr;
}

// A zero nFeature marks an empty slot, which is why index + 1 is stored. A repeated key returns
// false without changing anything.
bool CTopicModel::AddFeature(uint64_t nKey) {
  const size_t nMask = m_vecSlots.size() - 1;
  size_t i = static_cast<size_t>(nKey) & nMask;
  while (m_vecSlots[i].nFeature != 0) {
    if (m_vecSlots[i].Key() == nKey) return false;
    i = (i + 1) & nMask;
  }
  m_vecSlots[i].nKeyLow = static_cast<uint32_t>(nKey);
  m_vecSlots[i].nKeyHigh = static_cast<uint32_t>(nKey >> 32);
  m_vecSlots[i].nFeature = static_cast<int32_t>(m_vecStart.size());  // index + 1 of the new feature
  return true;
}

int32_t CTopicModel::Find(uint64_t nKey) const {
  if (m_vecSlots.empty()) return -1;
  const size_t nMask = m_vecSlots.size() - 1;
  size_t i = static_cast<size_t>(nKey) & nMask;
  // Nothing is ever removed, so an empty slot ends the probe and means the key is absent.
  while (m_vecSlots[i].nFeature != 0) {
    if (m_vecSlots[i].Key() == nKey) return m_vecSlots[i].nFeature - 1;
    i = (i + 1) & nMask;
  }
  return -1;
}

}  // namespace kaveltc
