/*
 * Turns a requested font name into an ordered list of candidate files, by keyword matching on the
 * name and lookups in an index of the installed fonts. The index is built on the first lookup and
 * kept while the process runs, so fonts installed later are not seen. trueTypeFontFiles puts the
 * caller's own file first and then appends what systemFontFiles gives for its stem.
 */
#include "engine/render/SystemFonts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// Every .ttf/.ttc/.otf under the font folders, by file name (the first found wins).
const std::map<std::string, std::string>& installedFonts() {
    static const std::map<std::string, std::string> fonts = [] {
        std::map<std::string, std::string> found;
        std::vector<std::filesystem::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
        if (const char* home = std::getenv("HOME")) {
            roots.push_back(std::filesystem::path(home) / ".local/share/fonts");
            roots.push_back(std::filesystem::path(home) / ".fonts");
        }
        for (const auto& root : roots) {
            // With an error_code, a missing folder or a failed step does not throw; it ends the
            // loop for this root and the next one is tried.
            std::error_code error;
            auto options = std::filesystem::directory_options::skip_permission_denied;
            for (auto it = std::filesystem::recursive_directory_iterator(root, options, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
                std::string extension = it->path().extension().string();
                std::transform(extension.begin(), extension.end(), extension.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (extension == ".ttf" || extension == ".ttc" || extension == ".otf") {
                    // emplace leaves an existing key alone, so a file under /usr/share/fonts hides
                    // one of the same name in the home folders.
                    found.emplace(it->path().filename().string(), it->path().string());
                }
            }
        }
        return found;
    }();
    return fonts;
}

void addIfInstalled(const std::string& fileName, std::vector<std::string>& out) {
    const auto& fonts = installedFonts();
    auto it = fonts.find(fileName);
    if (it != fonts.end() && std::find(out.begin(), out.end(), it->second) == out.end())
        out.push_back(it->second);
}

bool mentions(const std::string& lowerName, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return lowerName.find(w) != std::string::npos; });
}

}  // namespace

// "Courier Bold", for example, yields the bold mono face, then bold sans, regular sans and the
// Chinese fonts, as far as they are installed.
std::vector<std::string> systemFontFiles(const std::string& fontName) {
    std::string lower = fontName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool bold = mentions(lower, {"bold", "black", "heavy"});
    std::vector<std::string> files;
    if (mentions(lower, {"mono", "courier", "consol", "menlo"})) {
        addIfInstalled(bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf", files);
    } else if (mentions(lower, {"serif", "times", "georgia", "song"}) && !mentions(lower, {"sans"})) {
        // The "sans" test above keeps "sans-serif" out of this branch although it contains
        // "serif".
        addIfInstalled(bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf", files);
    }
    addIfInstalled(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", files);
    // Repeats the line above when the name is not bold; addIfInstalled drops the duplicate.
    addIfInstalled("DejaVuSans.ttf", files);
    addIfInstalled("wqy-microhei.ttc", files);
    addIfInstalled("wqy-zenhei.ttc", files);
    addIfInstalled("NotoSansCJK-Regular.ttc", files);
    if (files.empty() && !installedFonts().empty()) files.push_back(installedFonts().begin()->second);
    return files;
}

std::vector<std::string> trueTypeFontFiles(const std::string& fontFile) {
    std::vector<std::string> files;
    std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (!path.empty()) files.push_back(path);
    // The stem carries the style over: "fonts/Title-Bold.ttf" is looked up as "Title-Bold" and
    // gets bold fallbacks.
    for (std::string& fallback : systemFontFiles(std::filesystem::path(fontFile).stem().string())) {
        if (std::find(files.begin(), files.end(), fallback) == files.end())
            files.push_back(std::move(fallback));
    }
    return files;
}

}  // namespace engine
