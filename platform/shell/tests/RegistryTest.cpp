/*
 * Checks the registry store first in memory, then on disk. The first three tests use RegistryStore
 * alone: a round trip through Serialise and Parse, look-up and deletion by key path, and the
 * reading of damaged text. The last one calls the functions that work on the file in the
 * configuration folder of a ShellEnvironment; its steps build on each other, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shell/Registry.h"
#include "platform/shell/tests/ShellEnvironment.h"

namespace {

using platform::RegistryStore;

TEST(RegistryTest, ValuesSurviveTheFileWhateverTheyHold) {
  RegistryStore store;
  // The "Odd" rows hold characters that could be mistaken for the text's own syntax: "=" within a
  // name or opening a value, a bracket or "#" at the start of a name, line breaks, backslashes,
  // and blanks or a carriage return at the ends.
  const struct {
    const char* key;
    const char* name;
    const char* value;
  } values[] = {
      {platform::kWindowsCurrentVersionKey, "ProgramFilesDir", "/home/anna/.local/share"},
      {platform::kUninstallKey, "DisplayName", "Korvalen"},
      {platform::kUninstallKey, "", "the default value"},
      {"HKEY_CURRENT_USER\\Odd", "a=b", "line one\nline two\\end"},
      {"HKEY_CURRENT_USER\\Odd", "[not a key]", "= starts with equals"},
      {"HKEY_CURRENT_USER\\Odd", "#not a comment", ";nor this"},
      {"HKEY_CURRENT_USER\\Odd", "  spaced  ", "  kept  \r"},
  };
  for (const auto& v : values) store.Set(v.key, v.name, v.value);
  // A key path fills one line between brackets, so a line break would split it. Set reports
  // nothing, hence the look-up afterwards.
  store.Set("HKEY_CURRENT_USER\\Broken\nKey", "x", "never stored");
  EXPECT_FALSE(store.HasKey("HKEY_CURRENT_USER\\Broken\nKey"));
  // Key paths read as they are written.
  EXPECT_NE(store.Serialise().find("\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\n"),
            std::string::npos);
  const RegistryStore again = RegistryStore::Parse(store.Serialise());
  for (const auto& v : values) EXPECT_EQ(again.Get(v.key, v.name), std::string(v.value)) << v.name;
  // Get ignores case, so only comparing the whole text shows that spelling and the set of keys
  // also came through unchanged.
  EXPECT_EQ(again.Serialise(), store.Serialise());
}

TEST(RegistryTest, KeysCompareWithoutCaseAndDeleteWithTheirSubkeys) {
  RegistryStore store;
  store.Set(platform::kUninstallKey, "DisplayName", "Korvalen");
  store.Set(std::string(platform::kUninstallKey) + "\\Sub", "x", "1");
  // Starts with the same characters as the deleted key but has no backslash after them, so a
  // deletion by bare prefix would wrongly take it.
  store.Set(std::string(platform::kUninstallKey) + "X", "x", "sibling");
  store.Set(platform::kWindowsCurrentVersionKey, "ProgramFilesDir", "/p");
  // The path differs in case and has a backslash at its end, and the value's name differs in case
  // as well.
  EXPECT_EQ(store.Get("hkey_local_machine\\SOFTWARE\\microsoft\\windows\\currentversion\\uninstall\\korvalen\\",
                      "displayname"),
            std::string("Korvalen"));
  EXPECT_TRUE(store.DeleteKey("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KORVALEN"));
  EXPECT_FALSE(store.HasKey(platform::kUninstallKey));
  EXPECT_FALSE(store.Get(std::string(platform::kUninstallKey) + "\\Sub", "x"));
  EXPECT_EQ(store.Get(std::string(platform::kUninstallKey) + "X", "x"), std::string("sibling"));
  EXPECT_EQ(store.Get(platform::kWindowsCurrentVersionKey, "ProgramFilesDir"), std::string("/p"));
  EXPECT_FALSE(store.DeleteKey(platform::kUninstallKey));
}

TEST(RegistryTest, ADamagedFileGivesWhatCanBeRead) {
  const RegistryStore store = RegistryStore::Parse(
      "orphan=before any key\n"
      "[HKEY_A]\n"
      "good=1\r\n"
      "no separator here\n"
      "[HKEY_B\n"
      "lost=after a broken key line\n"
      "[]\n"
      "lost2=under an empty key\n"
      "[HKEY_C]\n"
      "\\=x=escaped name\n"
      "\x01\xff=binary\n");
  // The carriage return before the line feed belongs to the line end, not to the value.
  EXPECT_EQ(store.Get("HKEY_A", "good"), std::string("1"));
  EXPECT_FALSE(store.Get("HKEY_A", "orphan"));
  EXPECT_FALSE(store.HasKey("HKEY_B"));
  // A broken key line still ends the key before it: the values that follow are dropped and not
  // filed under HKEY_A.
  EXPECT_FALSE(store.Get("HKEY_A", "lost"));
  // In the text the line is \=x=escaped name: the escaped "=" belongs to the name and the next one
  // separates it from the value.
  EXPECT_EQ(store.Get("HKEY_C", "=x"), std::string("escaped name"));
  EXPECT_EQ(store.Get("HKEY_C", "\x01\xff"), std::string("binary"));
}

TEST(RegistryTest, TheStoreOnDisk) {
  ShellEnvironment env;
  const std::string path = env.ConfigHome() + "/korvalen/registry";
  EXPECT_EQ(platform::RegistryPath(), path);
  // Nothing has been written yet, and a missing file reads as a missing value.
  EXPECT_FALSE(platform::RegistryGetString(platform::kUninstallKey, "DisplayName"));
  std::string error;
  ASSERT_TRUE(platform::RegistrySetString(platform::kUninstallKey, "DisplayName", "Korvalen", &error)) << error;
  ASSERT_TRUE(platform::RegistrySetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir", "/p", &error));
  EXPECT_EQ(platform::RegistryGetString(platform::kUninstallKey, "DisplayName"), std::string("Korvalen"));
  ASSERT_TRUE(platform::RegistryDeleteKey(platform::kUninstallKey, &error)) << error;
  EXPECT_FALSE(platform::RegistryGetString(platform::kUninstallKey, "DisplayName"));
  // The deleted key lies below this one, so its parent must keep its values.
  EXPECT_EQ(platform::RegistryGetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir"), std::string("/p"));
  // Unlike RegistryStore::DeleteKey, which returns false when there was no such key.
  EXPECT_TRUE(platform::RegistryDeleteKey(platform::kUninstallKey, &error)) << "a key that is gone is deleted";

  // A file too large to be a store is neither read nor replaced.
  const std::string big(platform::kMaxRegistryFile + 1, 'x');
  env.Folder().Write("home/.config/korvalen/registry", big);
  EXPECT_FALSE(platform::RegistryGetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir"));
  // A change has to be refused here, since writing a store without the unread contents would lose
  // them.
  EXPECT_FALSE(platform::RegistrySetString(platform::kUninstallKey, "DisplayName", "Korvalen", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::filesystem::file_size(path), big.size());
  // No temporary files are left beside it.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(env.ConfigHome() + "/korvalen")) {
    // Adds 1 for each name but the lock file, which may stay, so the expected count of 1 is the
    // registry file itself.
    files += e.path().filename() != "registry.lock";
  }
  EXPECT_EQ(files, 1u);
}

}  // namespace
