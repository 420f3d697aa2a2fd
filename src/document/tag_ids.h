// Tag ids that document analysis tests. They are line numbers of the engine's
// tag sets, which list the same tags in the same order (data/tagset); the
// names in the comments are those of the main set.
#ifndef KAVEL_DOCUMENT_TAG_IDS_H_
#define KAVEL_DOCUMENT_TAG_IDS_H_

namespace tag_id {
const int kLineEnd = 1;          // wl: line break, sentence end
const int kAdverb = 3;           // d
const int kAdverbPhrase = 11;    // dl
const int kAdverbMorpheme = 12;  // dg
const int kDirection = 13;       // f
const int kNoun = 21;            // n
const int kPerson = 24;          // nr
const int kTransliterated = 27;  // nrf
const int kJapanese = 28;        // nrj
const int kPlace = 29;           // ns
const int kPlaceForeign = 30;    // nsf
const int kOrganisation = 31;    // nt
const int kOtherName = 32;       // nz: also the tag id of new-word candidates
const int kTime = 52;            // t
const int kVerbDirection = 68;   // vf
const int kVerbNoun = 74;        // vn
const int kVerbForm = 76;        // vx
const int kPunctuation = 78;     // w
const int kFullStop = 81;        // wj
const int kSentenceMark = 82;    // ws
const int kExclamation = 88;     // wt
const int kQuestion = 89;        // ww
const int kSemicolon = 90;       // wf
const int kClosingQuote = 91;    // wyy
const int kUrl = 96;             // xu
const int kOtherString = 99;     // xx
const int kNone = 255;           // no tag

inline bool IsPersonTag(int n) { return n == kPerson || n == kTransliterated || n == kJapanese; }
inline bool IsPlaceTag(int n) { return n == kPlace || n == kPlaceForeign; }
// Tags whose words end a sentence.
inline bool IsSentenceEndTag(int n) {
  return n == kFullStop || n == kSentenceMark || n == kExclamation || n == kQuestion ||
         n == kSemicolon;
}
// Named entities that keep their score through the summary's threshold.
inline bool IsEntityOrTimeTag(int n) {
  return IsPersonTag(n) || IsPlaceTag(n) || n == kTime;
}
}  // namespace tag_id

#endif  // KAVEL_DOCUMENT_TAG_IDS_H_
