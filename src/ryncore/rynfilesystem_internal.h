// Hidden helper of the file-system module for other RynCore modules that hand
// a resource path to a library instead of opening it with
// rynFileSystemOpenFile (the sound loader, for one).
#ifndef RYN_RYNCORE_FILESYSTEM_INTERNAL_H
#define RYN_RYNCORE_FILESYSTEM_INTERNAL_H

#include <stddef.h>

#include <string>

// Writes into fullPath (size bytes) the real path of a resource name: the
// resource path followed by name, '\' read as '/', letter case resolved as
// rynFileSystemOpenFile does. False, with fullPath empty when size allows,
// when there is no resource path, when name is null, or when the path does
// not fit 259 characters or size.
extern "C" bool rynFileSystemGetFullPath(const char* name, char* fullPath, size_t size);

namespace ryn::filesystem {

// The real path of a resource name as rynFileSystemOpenFile would open it,
// whatever its length; empty without a resource path or a name.
std::string resolvedPath(const char* name);

// True when the resource name is a regular file (not a folder, not missing).
bool isRegularFile(const char* name);

// Says on standard error which resource could not be opened, the path it
// resolved to, and why, for callers about to give up on it.
void reportOpenFailure(const char* name);

} // namespace ryn::filesystem

#endif
