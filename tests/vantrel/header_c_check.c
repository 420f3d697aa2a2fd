/* The library's header compiles as C and declares every call with C linkage. */
#include "vantrel/vantrel.h"

#include <stddef.h>

int VantrelHeaderCompilesAsC(void) {
  DOC_PARSER_HANDLE handle = 0;
  const char* (*pGetResult)(DOC_PARSER_HANDLE, int) = VT_GetResult;
  bool (*pCountries)(struct _tVantrelData*) = GetCountryProvince;
  return handle == 0 && pGetResult != NULL && pCountries != NULL;
}
