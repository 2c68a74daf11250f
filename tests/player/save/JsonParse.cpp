/*
 * A recursive descent parser that builds the tree in one pass over the text. Every method reads at
 * the shared position p and moves it forward, never back; Value chooses by the next character
 * between object, array, string and bare token, and the first two call it again for their
 * contents. A mismatch throws from wherever it is found, so no partial tree is returned.
 */
#include "JsonParse.h"

namespace arc::test {

namespace {

class Parser {
public:
    explicit Parser(const std::string& s) : s(s) {}

    Json Document() {
        Json v = Value();
        // Skips whitespace first, so a final newline is accepted while a second value is not.
        Space();
        if (p != s.size()) Fail("trailing text");
        return v;
    }

private:
    [[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(p)); }
    void Space() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\n' || s[p] == '\r' || s[p] == '\t')) p++;
    }
    // Moves p past whitespace as well as looking, and fails at the end of the text, so a caller
    // may read s[p] after it.
    char Peek() {
        Space();
        if (p >= s.size()) Fail("unexpected end");
        return s[p];
    }
    void Expect(char c) {
        if (Peek() != c) Fail("unexpected character");
        p++;
    }
    Json Value() {
        char c = Peek();
        if (c == '{') return Members();
        if (c == '[') return Items();
        if (c == '"') return Json::String(Text());
        // Numbers, true, false and null run up to the next delimiter and keep their spelling: 1.50
        // stays 1.50.
        size_t start = p;
        while (p < s.size() && std::string("{}[],: \n\r\t").find(s[p]) == std::string::npos) p++;
        // Reached when a delimiter stands where a value is due, as after the comma in [1,].
        if (p == start) Fail("empty value");
        return Json::Raw(s.substr(start, p - start));
    }
    // True, past the character, when the next one is `c`.
    bool Take(char c) {
        if (Peek() != c) return false;
        p++;
        return true;
    }
    Json Members() {
        Json o = Json::Object();
        Expect('{');
        // The loop below demands at least one member, so an empty object has to leave here.
        if (Take('}')) return o;
        do {
            Peek();
            std::string key = Text();
            Expect(':');
            o.Add(key, Value());
        } while (Take(','));
        Expect('}');
        return o;
    }
    Json Items() {
        Json a = Json::Array();
        Expect('[');
        if (Take(']')) return a;
        do {
            a.Add(Value());
        } while (Take(','));
        Expect(']');
        return a;
    }
    std::string Text() {
        Expect('"');
        std::string out;
        while (p < s.size() && s[p] != '"') {
            char c = s[p++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (p >= s.size()) Fail("bad escape");
            char e = s[p++];
            if (e == 'u') {
                if (p + 4 > s.size()) Fail("bad escape");
                Utf8(std::stoul(s.substr(p, 4), nullptr, 16), out);
                p += 4;
            } else {
                out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            }
        }
        // The loop also ends when the text runs out; this then fails, which catches an unclosed
        // string.
        Expect('"');
        return out;
    }
    // Four hex digits reach at most 0xFFFF, so three bytes are enough. For example 0xE4 takes the
    // middle branch and becomes C3 A4.
    static void Utf8(unsigned long cp, std::string& out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A reference, not a copy: the text has to outlive the parser, as it does in ParseJson, where
    // the parser is a temporary.
    const std::string& s;
    size_t p = 0;
};

}  // namespace

Json ParseJson(const std::string& text) {
    return Parser(text).Document();
}

}  // namespace arc::test
