/*
 * Builds the paths of reference files and moves whole files between disk and memory for the save
 * tests. Reading and writing are binary, so line endings and zero bytes stay unchanged. A file
 * that cannot be opened reads as empty without an error.
 */
#pragma once
// Reference save files next to the tests, and small file helpers.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace arc::test {

inline std::string VectorPath(const std::string& file) {
    return std::string(ARC_SAVE_VECTORS_DIR) + "/" + file;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file can be read as
    // soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace arc::test
