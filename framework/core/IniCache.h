// The process-wide INI cache: file name -> sections, filled the first time a file is asked for and
// replaced only by vv_iniReload; nothing is evicted. Resources are read through the engine's file
// access (names are GBK and passed on as UTF-8) and deciphered when they carry the cipher's marker
// (Cipher.h). A file that is missing or fails to parse still gets an entry, empty, so its later
// lookups report a missing section instead of reading it again.
//
// Failures show a message box (vv_msgBox) and give "". Engine thread only: the cache is a plain global.
#pragma once

#include <functional>
#include <string>

// Calls visit(path) for each resource until visit returns true, as the layout gate's resource
// enumeration (vv_fileEnumResource) does.
using VVIniResourceEnumerator =
    std::function<void(const std::function<bool(const std::string& path)>& visit)>;

// (Re)reads a file into the cache. A name containing "desktop.ini" is skipped. Always true.
bool vv_iniReload(const std::string& file);
// The value of key in section of file, reading the file on first use; "" after a message box when
// the file, the section or the key is missing. Note the order: file, section, key.
std::string vv_iniCacheLoad(const std::string& file, const std::string& section, const std::string& key);
// Writes every cached file, section and entry as text (CR LF line ends) to path; a relative path is
// taken under the writable directory. A failed write is logged by the engine's file access.
void vv_iniDumpToFile(const std::string& path);
// Start-up check, once per process: the first ".ini" resource that is not enciphered raises the
// message box "INI没有加密编码", and no further file is examined. Framework start-up passes the
// layout gate's resource enumeration.
void vv_iniInit(const VVIniResourceEnumerator& enumerateResources);
// Hook of a desktop build that watches INI files; logs the change. Nothing calls it on this platform.
void vv_iniUpdatedWin32Only(const std::string& file);
