// Hidden helper of the file-system module for other RynCore modules that hand
// a resource path to a library instead of opening it with
// rynFileSystemOpenFile (the sound loader, for one).
#ifndef RYN_RYNCORE_FILESYSTEM_INTERNAL_H
#define RYN_RYNCORE_FILESYSTEM_INTERNAL_H

#include <stddef.h>

// Writes into fullPath (size bytes) the real path of a resource name: the
// resource path followed by name, '\' read as '/', letter case resolved as
// rynFileSystemOpenFile does. False, with fullPath empty when size allows,
// when there is no resource path, when name is null, or when the path does
// not fit 259 characters or size.
extern "C" bool rynFileSystemGetFullPath(const char* name, char* fullPath, size_t size);

#endif
