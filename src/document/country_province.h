// Countries and provinces of a document's places, from the gazetteer.
//
// The gazetteer is four files in the data directory: "location.pdat" (place
// names; a name's handle is its location id), "location.wordlist" (the name
// of each id), "location.map" (for each id the regions containing it, the
// first being its parent) and "location.ung" (the level of each id: 1 a
// country, 2 a province, anything else a smaller place).
//
// Loading and releasing happen while no analysis runs; between the two the
// gazetteer is only read, by any number of threads.
#ifndef KAVEL_DOCUMENT_COUNTRY_PROVINCE_H_
#define KAVEL_DOCUMENT_COUNTRY_PROVINCE_H_

#include <string>
#include <vector>

class CPDAT;
class CWordList;
class CIDMaps;
class CUnigram;

extern CPDAT* g_pLocationDict;
extern CWordList* g_pLocationWordList;
extern CIDMaps* g_pLocationMap;
extern CUnigram* g_pLocationUnigram;

// Loads the four files from sDataPath + "/Data/". Returns 1, or 0 with
// nothing loaded: a missing "location.pdat" writes "Cannot open file " and
// the path as two error-log lines; a later file also becomes the last error
// message. Files after the first failure are not read.
int CountryDetect_Init(const char* sDataPath);

// Destroys the gazetteer; the globals are null afterwards.
void CountryDetect_Exit();

// The first parent of a location id, or -1 (no parent, no gazetteer).
int GetMapID(int nLocId);

// Fills the two lists (emptied first) with the provinces and countries that
// the "#"-separated place names of sLocation are or lie in, each once, in the
// order first met. A place walks up its parents until an id without one; a
// cycle in the parent links ends the walk at the first id met again. Names
// missing from the gazetteer add nothing. Always returns true.
bool CountryDetect_Compute(const char* sLocation, std::vector<std::string>& vecCountryStr,
                           std::vector<std::string>& vecProvinceStr);

// Appends names to an element buffer (600 bytes of text at most): a name
// goes in when the text's length plus the name's length plus 1 is at most
// 599, followed by "#" when another name comes after it in vecNames; a name
// that does not fit is skipped and the next one tried.
void AppendElementNames(char* sElement, const std::vector<std::string>& vecNames);

// Appends the provinces (element 7) and countries (element 6) of the places
// (element 1) of an element record; nothing for null.
struct _tVantrelData;
void AddCountriesAndProvinces(_tVantrelData* pData);

#endif  // KAVEL_DOCUMENT_COUNTRY_PROVINCE_H_
