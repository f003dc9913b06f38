// The resource list "vvfiles.dat": every resource path of the app, one per line, the only way the
// framework enumerates its resources.
//
// The file is a resource found through the engine's search paths; its content is zlib- or
// gzip-compressed text (either header is accepted). After inflating, lines are separated by LF; a CR
// before the LF is dropped and empty lines are skipped. A list that does not inflate (not compressed,
// cut short, corrupt, or over 64 MiB inflated) shows a message box and lists nothing; a missing list
// lists nothing. The list is read again on every enumeration. Depends on zlib, the engine's file
// access and the message box. Engine thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Called with each path (as the list spells it); returning true stops the enumeration.
using VVResourceCallback = std::function<bool(const std::string& path)>;

// Only for the directory "" or ".": callback(path) for each listed path until a call returns true;
// returns that result (false when the list ran out). Any other directory enumerates nothing (false).
bool vv_osEnumResources(const std::string& dir, const VVResourceCallback& callback);
// vv_osEnumResources("", callback).
bool vv_fileEnumResource(const VVResourceCallback& callback);

namespace vv {

// The list read without any message box, for checking a resource folder before the game starts.
struct ResourceList {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<std::string> paths;  // Read: the listed paths, as the list spells them
    std::string problem;             // otherwise: what is wrong, e.g. "vvfiles.dat is missing"
};
ResourceList readResourceList();

}  // namespace vv
