// The framework's file functions: the resource and save directories, reading resources, writing files,
// and two comparisons.
//
// Names and paths are GBK, as all the framework's texts; they reach the engine and the OS as UTF-8.
// The resource directory is the engine's first search path (taken against the resource root; the root
// itself when there is none), the save directory the engine's writable directory; both end in '/' and
// are read once, at their first use. Writes replace the whole file atomically (the engine's writer), so
// a failed write leaves the old file. Depends on the engine's file access and the GBK converters.
// Engine thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

std::string vv_fileGetResourceDir();
std::string vv_fileGetSaveDir();
std::string vv_fileGetResourcePath(const std::string& name);  // resource directory + name
std::string vv_fileGetResourceFile(const std::string& name);  // the same
std::string vv_fileGetSavePath(const std::string& name);      // save directory + name

// The bytes of resource directory + name; empty when it is missing or unreadable.
std::vector<unsigned char> vv_fileGetResourceData(const std::string& name);
std::string vv_fileGetResourceString(const std::string& name);

// A path that is not absolute is put under the save directory. True when every byte was written;
// false when the file cannot be written (or null bytes come with a length).
bool vv_fileWrite(const std::string& path, const void* bytes, std::size_t length);
bool vv_fileWrite(const std::string& path, const std::vector<unsigned char>& data);
bool vv_fileWrite(const std::string& path, const std::string& text);

// True when suffix begins with '.', has at least 2 characters and ends name, ignoring ASCII case.
bool vv_fileIsSuffix(const std::string& name, const std::string& suffix);
// True for the same object, for two empty buffers, or for equal length and bytes.
bool vv_fileIsDataEquals(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
