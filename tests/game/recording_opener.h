// A link opener for the tests of the desktop's link opening: a script in a test folder that writes each
// argument it is started with on a line of its own, so a test sees exactly what the game handed over.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class RecordingOpener {
public:
    // Writes the script into folder; the recorded lines go to folder/opened.
    explicit RecordingOpener(const std::filesystem::path& folder)
        : script_((folder / "opener.sh").string()), record_(folder / "opened") {
        std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                               << record_.string() << "'\n";
        ::chmod(script_.c_str(), 0755);
    }

    // The program to set as the link opener.
    const std::string& program() const { return script_; }

    // The lines written so far, waiting up to 5 s for `expected` of them (the opener runs on its own).
    std::vector<std::string> opened(std::size_t expected) const {
        for (int i = 0;; ++i) {
            std::vector<std::string> lines;
            std::ifstream in(record_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= expected || i == 250) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    std::string script_;
    std::filesystem::path record_;
};
