// Sets (or with nullopt unsets) an environment variable for the life of the object, for tests of code
// that reads the environment. A change of TZ is applied with tzset, both ways.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <optional>
#include <string>

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
        if (std::strcmp(name_, "TZ") == 0) tzset();
    }
    const char* name_;
    std::optional<std::string> old_;
};
