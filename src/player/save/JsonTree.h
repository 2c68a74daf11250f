#pragma once
// An ordered JSON document and its text form. The pretty form puts a container on one line when
// all its members are scalars or empty containers and it fits in 110 characters, else one member
// per line indented by two spaces: the layout of the save-file sidecars, so that a printed save
// file compares line by line with them.
#include <cstdint>
#include <string>
#include <vector>

namespace arc {

class Json {
public:
    enum class Kind { Raw, String, Array, Object };

    static Json Raw(std::string text);  // a number, true, false or null, as written
    static Json Null() { return Raw("null"); }
    static Json Bool(bool v) { return Raw(v ? "true" : "false"); }
    static Json Int(int64_t v) { return Raw(std::to_string(v)); }
    // The exact decimal expansion of a binary32 value ("30.950000762939453125"); NaN and the
    // infinities as the strings "NaN", "Infinity", "-Infinity".
    static Json Float(float v);
    static Json String(std::string text);
    static Json Array();
    static Json Object();

    // Appends to an array.
    Json& Add(Json item);
    // Appends a member to an object.
    Json& Add(std::string key, Json value);

    Kind kind = Kind::Raw;
    std::string text;               // Raw and String
    std::vector<std::string> keys;  // Object
    std::vector<Json> items;        // Array elements, Object values

    bool IsScalar() const { return kind == Kind::Raw || kind == Kind::String; }
    // The member with this key, or null.
    const Json* Get(const std::string& key) const;
};

std::string WriteJson(const Json& value);  // pretty, ends with a newline
std::string CompactJson(const Json& value);

}  // namespace arc
