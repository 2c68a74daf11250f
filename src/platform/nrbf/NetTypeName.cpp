#include "platform/nrbf/NetTypeName.h"

namespace arc::nrbf {

namespace {

// The type part of one generic argument: up to the first comma outside nested brackets.
std::string_view ArgumentType(std::string_view arg) {
    int depth = 0;
    for (size_t i = 0; i < arg.size(); i++) {
        if (arg[i] == '[') depth++;
        if (arg[i] == ']') depth--;
        if (arg[i] == ',' && depth == 0) return arg.substr(0, i);
    }
    return arg;
}

// Where the argument that starts at `i` ends: after its closing bracket when it is bracketed,
// else at the next comma or closing bracket outside nested brackets.
size_t EndOfArgument(std::string_view name, size_t i) {
    int depth = 0;
    bool bracketed = name[i] == '[';
    for (size_t j = i; j < name.size(); j++) {
        char c = name[j];
        if (c == '[') depth++;
        if (c == ']') {
            if (depth == 0) return j;
            if (--depth == 0 && bracketed) return j + 1;
        }
        if (c == ',' && depth == 0) return j;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<TypeName> ParseTypeName(std::string_view name) {
    TypeName t;
    size_t open = name.find('[');
    t.definition = name.substr(0, open);
    if (open == std::string_view::npos) return t;
    if (name.compare(open, 2, "[]") == 0) {
        t.suffix = name.substr(open);
        return t;
    }
    // Arguments are "[type, library]" when qualified and "type" otherwise, separated by commas.
    size_t i = open + 1;
    while (i < name.size()) {
        size_t end = EndOfArgument(name, i);
        if (end == std::string_view::npos) return std::nullopt;
        bool qualified = name[i] == '[';
        std::string_view arg = qualified ? name.substr(i + 1, end - i - 2) : name.substr(i, end - i);
        t.arguments.push_back(ArgumentType(arg));
        i = end;
        if (i < name.size() && name[i] == ',') {
            i++;
        } else if (i < name.size() && name[i] == ']') {
            t.suffix = name.substr(i + 1);
            return t;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string GenericTypeName(std::string_view definition, const std::vector<std::string>& qualifiedArguments) {
    std::string s(definition);
    s += '[';
    for (size_t i = 0; i < qualifiedArguments.size(); i++) {
        if (i > 0) s += ',';
        s += '[';
        s += qualifiedArguments[i];
        s += ']';
    }
    s += ']';
    return s;
}

std::string QualifiedName(std::string_view type, std::string_view library) {
    std::string s(type);
    s += ", ";
    s += library;
    return s;
}

}  // namespace arc::nrbf
