// How much of a word's person-role counts are roles of transliterated names
// (first, inner or last piece): the measure the person-name repairs use to
// tell transliteration characters from ordinary ones.
#ifndef KAVEL_SYSTEM_FOREIGN_ROLES_H_
#define KAVEL_SYSTEM_FOREIGN_ROLES_H_

class CPOS;

// A word counts as transliteration-like when at least 1/kForeignShareDivisor
// of its role counts are roles of transliterated names.
const int kForeignShareDivisor = 20;

struct ForeignRoleCounts {
  long long nForeign = 0;  // counts of the transliterated-name roles
  long long nAll = 0;      // counts of every role
};

// The counts of the word with nHandle in the role table; zero for a handle
// below 0 or a word the table does not list.
ForeignRoleCounts CountForeignRoles(const CPOS* pRoles, int nHandle);

#endif  // KAVEL_SYSTEM_FOREIGN_ROLES_H_
