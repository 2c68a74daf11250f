// The storage layer: reads that stop at a limit, writes confined to a scratch folder, and the
// file-operation hook that crash tests use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Storage.h"

namespace arc {
namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/arc-storage-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    void TearDown() override {
        Storage::ConfineWritesTo("");
        Storage::SetFileOperationHook({});
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

TEST_F(StorageTest, AFileLargerThanTheLimitIsRefusedWithoutReadingItWhole) {
    const std::string big = folder + "/big";
    ASSERT_TRUE(Storage::WriteAtomically(big, ""));
    ASSERT_EQ(::truncate(big.c_str(), off_t{100} << 20), 0);  // 100 MB, sparse
    std::string error;
    EXPECT_FALSE(Storage::ReadAll(big, size_t{1} << 20, &error));
    EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
    ASSERT_TRUE(Storage::WriteAtomically(folder + "/small", "twelve bytes"));
    EXPECT_EQ(Storage::ReadAll(folder + "/small", 12), "twelve bytes");
    EXPECT_FALSE(Storage::ReadAll(folder + "/small", 11));
}

TEST_F(StorageTest, ConfinedWritesReachOnlyTheScratchFolder) {
    const std::string inside = folder + "/scratch";
    const std::string outside = folder + "/player";
    ASSERT_TRUE(Storage::MakeFolders(outside));
    ASSERT_TRUE(Storage::WriteAtomically(outside + "/gamesave", "record"));
    Storage::ConfineWritesTo(inside);
    EXPECT_TRUE(Storage::WriteAtomically(inside + "/data/gamesave", "scratch"));
    std::string error;
    EXPECT_FALSE(Storage::WriteAtomically(outside + "/gamesave", "lost", &error));
    EXPECT_NE(error.find("outside the scratch folder"), std::string::npos) << error;
    EXPECT_FALSE(Storage::WriteAtomically(inside + "/../player/gamesave", "lost")) << "no way out through ..";
    EXPECT_FALSE(Storage::Rename(outside + "/gamesave", inside + "/taken"));
    EXPECT_FALSE(Storage::Delete(outside + "/gamesave"));
    EXPECT_FALSE(Storage::MakeFolders(outside + "/new"));
    EXPECT_EQ(Storage::ReadAll(outside + "/gamesave"), "record");
    Storage::ConfineWritesTo("");
    EXPECT_TRUE(Storage::Delete(outside + "/gamesave"));
}

TEST_F(StorageTest, TheHookSeesEveryFileOperationOfAReplacement) {
    std::vector<std::string> operations;
    Storage::SetFileOperationHook([&](const char* op, const std::string& path) {
        operations.push_back(std::string(op) + " " + std::filesystem::path(path).filename().string());
    });
    ASSERT_TRUE(Storage::WriteAtomically(folder + "/file", "bytes"));
    ASSERT_TRUE(Storage::Rename(folder + "/file", folder + "/moved"));
    ASSERT_TRUE(Storage::Delete(folder + "/moved"));
    EXPECT_EQ(operations, (std::vector<std::string>{"create file.tmp", "write file.tmp", "rename file", "rename moved",
                                                    "delete moved"}));
}

}  // namespace
}  // namespace arc
