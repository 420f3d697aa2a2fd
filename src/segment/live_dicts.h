// Exclusion for the dictionaries that callers change while the engine runs:
// the user dictionary g_pUserDict, the field dictionary g_pFieldDict with its
// POS list g_pFieldPOS, the keyword blacklist g_pKeyBlackList with the POS
// blacklist g_pKeyPOSBlacklist, the sentiment tables g_pSentiDict and
// g_pSentiScore, and the output tag set of the processors.
//
// Every processing call reads them inside one CDictReadScope, taken once for
// the whole call: one shared-lock operation per call, whatever the number of
// words. Every change (adding or deleting a user word, replacing or dropping
// one of the objects, choosing the tag set) happens inside a CDictWriteScope,
// which waits until no call is reading and keeps new calls out while it runs.
// So a call in progress finishes on the objects and the words it started
// with, a replaced object is destroyed only when no call can still hold it,
// and the next call sees the change. Waiting writers go before new readers,
// so a steady stream of calls cannot starve them.
//
// Both scopes nest on one thread: an inner read scope, or a read scope inside
// a write scope, costs nothing. A write scope opened inside a read scope lets
// go of the reading for its duration; the call then sees its own change.
// Words learned during a call (AddUserEntry inside a read scope) are instead
// queued and added when the thread's outermost read scope ends.
#ifndef KAVEL_SEGMENT_LIVE_DICTS_H_
#define KAVEL_SEGMENT_LIVE_DICTS_H_

class CDictReadScope {
 public:
  CDictReadScope();
  ~CDictReadScope();
  CDictReadScope(const CDictReadScope&) = delete;
  CDictReadScope& operator=(const CDictReadScope&) = delete;
};

class CDictWriteScope {
 public:
  CDictWriteScope();
  ~CDictWriteScope();
  CDictWriteScope(const CDictWriteScope&) = delete;
  CDictWriteScope& operator=(const CDictWriteScope&) = delete;

 private:
  int m_nSuspendedReads = 0;  // read depth given up for the duration
};

// True while the calling thread holds a read scope.
bool InDictReadScope();

// Adds a user-dictionary entry ("word POS", POS optional, default "n"),
// creating an empty user dictionary when there is none. Returns the
// dictionary's add result (2 when the word was there already, 1 otherwise),
// -1 for a null or empty entry, 0 when no dictionary could be created. Inside
// a read scope the entry is queued instead (result 0) and added, unless the
// word is there by then, when the thread's outermost read scope ends.
int AddUserEntry(const char* sEntry);

#endif  // KAVEL_SEGMENT_LIVE_DICTS_H_
