// File-system helpers for the other RynCore modules (hidden, never exported):
// where a resource name leads, and what to say when it cannot be opened.
#ifndef RYN_RYNCORE_FILESYSTEM_INTERNAL_H
#define RYN_RYNCORE_FILESYSTEM_INTERNAL_H

#include <string>

namespace ryn::filesystem {

// The real path of a resource name as rynFileSystemOpenFile would open it,
// whatever its length; empty without a resource path or a name.
std::string resolvedPath(const char* name);

// True when the resource name is a regular file (not a folder, not missing).
bool isRegularFile(const char* name);

// Says on standard error which resource could not be opened, the path it
// resolved to, and why, for callers about to give up on it. Call it right
// after the failed open: the open's errno is part of the reason.
void reportOpenFailure(const char* name);

} // namespace ryn::filesystem

#endif
