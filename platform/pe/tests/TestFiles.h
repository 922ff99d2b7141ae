/*
 * Gives a test a folder of its own that is deleted with the TempFolder object, and helpers to
 * write and read whole files.
 */
#pragma once
// Temporary folders and files for the tests.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <string>

// The whole contents of a file ("" when it cannot be read).
inline std::string ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TempFolder {
 public:
  // create_directory answers false for a folder that already exists, so a name in use is never
  // shared and another is tried. After 100 failures the path stays empty.
  TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
      const auto path = std::filesystem::temp_directory_path() / ("korvalen-test-" + std::to_string(random()));
      std::error_code ec;
      if (std::filesystem::create_directory(path, ec)) m_path = path.string();
    }
  }
  ~TempFolder() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const std::string path = File(name);
    // Lets the name contain folders: "a/b.dll" creates "a" first. An existing file is overwritten.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string Write(const std::string& name, const std::string& text) const {
    return Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  std::string m_path;
};
