/*
 * Turns XML property-list text into a tree of engine Values. parsePropertyList loads the text into
 * a pugixml document, then a short-lived Parser walks it: parseValue picks a reading by element
 * name and recurses through parseDict and parseArray for containers. The first failure stores a
 * message with a line number in the Parser and travels back as nullopt, so partly built containers
 * are dropped. The two file readers share readTopValue, which finds the file, parses it, checks
 * the kind of the top value and logs what went wrong.
 */
#include "engine/services/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <pugixml.hpp>
#include <system_error>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns a view into the caller's characters, valid only as long as they are. Text that is all
// whitespace comes back empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+', which plist writers use for signs ("+infinity").
std::string_view withoutPlus(std::string_view text) {
    // A '+' before another sign stays, so "+-5" is still refused by from_chars instead of reading
    // as -5. A lone "+" stays too and fails the same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// "line N: " for a byte offset into text, so messages point at the broken spot.
std::string linePrefix(std::string_view text, std::ptrdiff_t offset) {
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return "line " + std::to_string(1 + std::count(text.begin(), text.begin() + offset, '\n')) + ": ";
}

// Succeeds only when the whole trimmed text is one number: "12abc" stops at 'a' and fails although
// from_chars reports no error. status carries the from_chars result, which lets parseInteger tell
// an out-of-range number from malformed text.
template <typename Number>
bool parseNumber(std::string_view text, Number& number, std::errc& status) {
    text = withoutPlus(trimmed(text));
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    status = error;
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Keeps a view of the source text, used to count lines for messages, so that text must outlive the
// parser. It must also be the text the document was loaded from, or the node offsets would point
// at the wrong lines.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<Value> parseDocument(const pugi::xml_document& document) {
        pugi::xml_node top = document.document_element();
        // A root other than plist is read as the value itself, so a document that is just a dict
        // parses too.
        if (std::strcmp(top.name(), "plist") != 0) return parseValue(top, 0);
        pugi::xml_node value = nextElement(top.first_child());
        if (!value) return fail(top, "<plist> holds no value");
        if (nextElement(value.next_sibling())) return fail(top, "<plist> holds more than one value");
        return parseValue(value, 0);
    }

    const std::string& error() const { return error_; }

private:
    // Gives back the node itself when it is already an element, and the null node when no element
    // is left, which ends the callers' loops.
    static pugi::xml_node nextElement(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element) node = node.next_sibling();
        return node;
    }

    // Callers that get nullopt from a nested call pass it on without calling this again, which
    // would replace the message about the innermost cause.
    std::optional<Value> fail(pugi::xml_node node, const std::string& message) {
        error_ = linePrefix(text_, node.offset_debug()) + message;
        return std::nullopt;
    }

    // The text of a leaf element: its character data and CDATA joined; child elements are an error.
    std::optional<std::string> textOf(pugi::xml_node node) {
        std::string text;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                // A comment or CDATA section in the middle of the text splits it into several
                // nodes, so the pieces have to be appended in order.
                text += child.value();
            } else if (child.type() == pugi::node_element) {
                fail(child, "<" + std::string(node.name()) + "> cannot hold <" + child.name() + ">");
                return std::nullopt;
            }
        }
        return text;
    }

    // Containers may hold whitespace between their elements, but no other text.
    bool checkNoStrayText(pugi::xml_node container) {
        for (pugi::xml_node child : container.children()) {
            bool isText = child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata;
            if (isText && !trimmed(child.value()).empty()) {
                fail(child, "stray text in <" + std::string(container.name()) + ">");
                return false;
            }
        }
        return true;
    }

    std::optional<Value> parseValue(pugi::xml_node node, int depth) {
        const std::string name = node.name();
        if (name == "dict" || name == "array") {
            // The top value has depth 0, so with a limit of 256 the 256th nested container has
            // depth 255 and passes, and the 257th fails. This also bounds the recursion and the
            // stack it uses. Leaves are not counted.
            if (depth >= kMaxPropertyListDepth) {
                return fail(node, "values nest deeper than " + std::to_string(kMaxPropertyListDepth));
            }
            if (!checkNoStrayText(node)) return std::nullopt;
            return name == "dict" ? parseDict(node, depth + 1) : parseArray(node, depth + 1);
        }
        // Runs before the leaf's name is looked at, so an unknown element with a child element is
        // reported for the child, not as unknown.
        std::optional<std::string> text = textOf(node);
        if (!text) return std::nullopt;
        // Strings keep their surrounding whitespace, unlike the leaf kinds below.
        if (name == "string") return Value(std::move(*text));
        if (name == "integer") return parseInteger(node, *text);
        if (name == "real") {
            double number = 0;
            std::errc status{};
            if (!parseNumber(*text, number, status))
                return fail(node, "<real> '" + *text + "' is not a number");
            return Value(number);
        }
        if (name == "true" || name == "false") {
            if (!trimmed(*text).empty()) return fail(node, "<" + name + "> must be empty");
            return Value(name == "true");
        }
        // The date format is not checked, nor is the base64 of data below; both pass on as
        // strings.
        if (name == "date") return Value(std::string(trimmed(*text)));
        if (name == "data") {
            std::erase_if(*text, isXmlSpace);
            return Value(std::move(*text));
        }
        return fail(node, "unknown element <" + name + ">");
    }

    std::optional<Value> parseInteger(pugi::xml_node node, const std::string& text) {
        long long number = 0;
        std::errc status{};
        if (!parseNumber(text, number, status)) {
            // Numbers too far below zero end here as well, since from_chars uses the same status
            // for both ends of the range.
            if (status == std::errc::result_out_of_range)
                return fail(node, "<integer> '" + text + "' is too big");
            return fail(node, "<integer> '" + text + "' is not a whole number");
        }
        // 2147483647 stays an int, while 2147483648 becomes a double. Beyond 2^53 a double cannot
        // hold every whole number: 9007199254740993 turns into 9007199254740992.
        if (number < INT_MIN || number > INT_MAX) return Value(static_cast<double>(number));
        return Value(static_cast<int>(number));
    }

    std::optional<Value> parseArray(pugi::xml_node node, int depth) {
        ValueVector items;
        for (pugi::xml_node child = nextElement(node.first_child()); child;
             child = nextElement(child.next_sibling())) {
            std::optional<Value> item = parseValue(child, depth);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }

    std::optional<Value> parseDict(pugi::xml_node node, int depth) {
        ValueMap entries;
        for (pugi::xml_node key = nextElement(node.first_child()); key;
             key = nextElement(key.next_sibling())) {
            if (std::strcmp(key.name(), "key") != 0) {
                return fail(key, "<" + std::string(key.name()) + "> in <dict> has no <key>");
            }
            std::optional<std::string> keyText = textOf(key);
            if (!keyText) return std::nullopt;
            pugi::xml_node valueNode = nextElement(key.next_sibling());
            // Two keys in a row mean the first has no value. Without the name check the second key
            // would go to parseValue and be reported as an unknown element.
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                return fail(key, "key '" + *keyText + "' has no value");
            }
            std::optional<Value> value = parseValue(valueNode, depth);
            if (!value) return std::nullopt;
            entries.insert_or_assign(std::move(*keyText), std::move(*value));
            // Steps onto the value, so that the loop's own advance lands on the next key; elements
            // are consumed in pairs.
            key = valueNode;
        }
        return Value(std::move(entries));
    }

    std::string_view text_;
    std::string error_;
};

// Reads fileName and checks its top value is of the wanted kind; logs and yields nullopt otherwise.
std::optional<Value> readTopValue(const std::string& fileName, Value::Type wanted) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(fileName);
    if (path.empty()) {
        logMessage("cannot find property list '%s'", fileName.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<Value> value = parsePropertyList(files.getStringFromFile(path), &error);
    if (!value) {
        logMessage("property list '%s' is broken: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    if (value->type() != wanted) {
        logMessage("property list '%s' does not hold %s", path.c_str(),
                   wanted == Value::Type::Map ? "a <dict>" : "an <array>");
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Value> parsePropertyList(std::string_view xmlText, std::string* error) {
    // Binary lists open with this signature. Caught here, they get a clear message instead of an
    // XML syntax error.
    if (xmlText.starts_with("bplist")) {
        if (error) *error = "binary property lists are not supported; convert to XML";
        return std::nullopt;
    }
    pugi::xml_document document;
    // By default pugixml drops whitespace-only text, which would make a string of two blanks read
    // as empty. Keeping it means containers see blank text nodes, which nextElement skips and
    // checkNoStrayText tolerates.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    // load_buffer parses a copy of its own, so xmlText stays unchanged for the line counts.
    pugi::xml_parse_result result =
        document.load_buffer(xmlText.data(), xmlText.size(), options, pugi::encoding_utf8);
    std::optional<Value> value;
    std::string why;
    if (!result) {
        why = linePrefix(xmlText, result.offset) + result.description();
    } else {
        Parser parser(xmlText);
        value = parser.parseDocument(document);
        why = parser.error();
    }
    // On success the caller's error string is left as it was.
    if (!value && error) *error = why;
    return value;
}

// An empty map can mean a failure or a dict without entries; a caller that must tell them apart
// needs parsePropertyList.
ValueMap readPropertyListMap(const std::string& fileName) {
    std::optional<Value> value = readTopValue(fileName, Value::Type::Map);
    return value ? std::move(value->asMap()) : ValueMap();
}

ValueVector readPropertyListVector(const std::string& fileName) {
    std::optional<Value> value = readTopValue(fileName, Value::Type::Vector);
    return value ? std::move(value->asVector()) : ValueVector();
}

}  // namespace engine
