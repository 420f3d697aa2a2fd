// The data set's manifest: the size and a checksum of every built file, so
// that start-up notices files changed on disk behind the build's back (bytes
// overwritten in place keep a file loadable, but not its size and checksum).
//
// The manifest is the text file "DataSet.manifest" in the data directory: a
// header line, then one line per file, "<size> <checksum, 16 hex digits>
// <path relative to the data directory>". A data directory without it is not
// checked; a file it does not list is not checked either.
#ifndef KAVEL_BASE_DATA_MANIFEST_H_
#define KAVEL_BASE_DATA_MANIFEST_H_

#include <cstdint>
#include <string>
#include <vector>

extern const char kManifestName[];

// The size and checksum of a file; false when it cannot be read.
bool FileSizeAndChecksum(const std::string& sPath, uint64_t* pnSize, uint64_t* pnSum);

// Writes the manifest of sDataDir listing the given files (paths relative to
// it), through a temporary file. False with the reason when a file cannot be
// read or the manifest cannot be written.
bool WriteManifest(const std::string& sDataDir, const std::vector<std::string>& vecFiles,
                   std::string* psError);

// Why sPath, a file of sDataDir, does not match the manifest ("damaged: ...");
// empty when it matches, is not listed, or there is no manifest.
std::string ManifestProblem(const std::string& sDataDir, const std::string& sPath);

// True when sDataDir's manifest lists sPath, a file of it, and the file
// there has the size and checksum it records.
bool ManifestVouchesFor(const std::string& sDataDir, const std::string& sPath);

// True when sDataDir has a manifest that lists sPath, a file of it.
bool ManifestLists(const std::string& sDataDir, const std::string& sPath);

// After the engine saved sPath anew: records its new size and checksum when
// the manifest lists it. False when the manifest could not be rewritten.
bool UpdateManifestEntry(const std::string& sDataDir, const std::string& sPath);

#endif  // KAVEL_BASE_DATA_MANIFEST_H_
