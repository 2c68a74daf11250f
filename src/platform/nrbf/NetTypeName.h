#pragma once
// .NET type names as the binary formatter records them, e.g.
// "System.Collections.Generic.List`1[[CourseStatistics, GameRecords, Version=0.0.0.0, ...]]".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arc::nrbf {

// Library that defines the core classes (Int32, String, List, Dictionary) for the runtimes whose
// files we write and read most: .NET Framework 4 and Mono.
inline constexpr std::string_view CORE_LIBRARY = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Library under which those runtimes record Queue`1.
inline constexpr std::string_view SYSTEM_LIBRARY = "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

struct TypeName {
    std::string_view definition;              // "System.Collections.Generic.List`1"
    std::vector<std::string_view> arguments;  // each argument's type without its library: "CourseStatistics"
    std::string_view suffix;                  // what follows the arguments, e.g. "[]"
};

// Splits a (possibly generic) type name; no value when the brackets do not match.
std::optional<TypeName> ParseTypeName(std::string_view name);

// "Definition[[arg1],[arg2]]" from assembly-qualified argument names.
std::string GenericTypeName(std::string_view definition, const std::vector<std::string>& qualifiedArguments);

// "type, library".
std::string QualifiedName(std::string_view type, std::string_view library);

}  // namespace arc::nrbf
