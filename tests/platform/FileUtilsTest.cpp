/*
 * Checks how FileUtils turns names into paths and how it reads, writes and removes files. A
 * relative name is tried against each search path in order, relative search paths hang from the
 * resource root, and an absolute name skips the search. All tests work on the one shared instance,
 * so those that look up relative names first set the paths they rely on. Files are created in a
 * temporary folder with two sub-folders, a and b, whose contents partly overlap.
 */
#include <filesystem>

#include "PlatformTest.h"
#include "engine/platform/FileUtils.h"

namespace platform_test {
namespace {

using engine::FileUtils;

class FileUtilsTest : public PlatformTest {
protected:
    FileUtils& files = FileUtils::instance();
    // The closing slash matters: the tests build expected paths by plain joining, and
    // getSearchPaths() gives its entries back with one.
    std::string a = temp / "a/";
    std::string b = temp / "b/";

    // shared.txt exists in both folders with different text, so its content tells which one was
    // searched first. folder.png is a directory with the name of a picture.
    void SetUp() override {
        PlatformTest::SetUp();
        put("a/shared.txt", "from a");
        put("b/shared.txt", "from b");
        put("b/only-b.txt", "only b");
        put("b/sub/deep.txt", "deep");
        std::filesystem::create_directories(temp / "a/folder.png");
    }
    void put(const std::string& name, const std::string& text) {
        // Parents are made first because writeStringToFile does not create missing folders.
        std::filesystem::create_directories(std::filesystem::path(temp / name).parent_path());
        ASSERT_TRUE(files.writeStringToFile(text, temp / name));
    }
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    files.setSearchPaths({a, b});
    EXPECT_EQ(files.fullPathForFilename("shared.txt"), a + "shared.txt");
    EXPECT_EQ(files.fullPathForFilename("only-b.txt"), b + "only-b.txt") << "found in the second path";
    EXPECT_EQ(files.fullPathForFilename("sub/deep.txt"), b + "sub/deep.txt");
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from a");

    // The same two folders the other way round: only the order changes, and the other copy is
    // found.
    files.setSearchPaths({b, a});
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from b");
}

TEST_F(FileUtilsTest, NamesThatAreNotFoundGiveAnEmptyPath) {
    files.setSearchPaths({a, b});
    EXPECT_EQ(files.fullPathForFilename("absent.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_EQ(files.fullPathForFilename("folder.png"), "") << "a folder is not a file";
    EXPECT_FALSE(files.isFileExist("absent.png"));
    EXPECT_TRUE(files.getDataFromFile("absent.png").empty());
    // An absolute name, so the search is skipped and the read really reaches the folder.
    EXPECT_EQ(files.getStringFromFile(a + "folder.png"), "") << "reading a folder gives nothing, never throws";
}

TEST_F(FileUtilsTest, AbsoluteNamesComeBackAsGiven) {
    files.setSearchPaths({a});
    EXPECT_EQ(files.fullPathForFilename(b + "only-b.txt"), b + "only-b.txt");
    // The path comes back although no such file exists. For absolute names a non-empty result
    // proves nothing; isFileExist is the test to use.
    EXPECT_EQ(files.fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(files.isFileExist(b + "only-b.txt"));
    EXPECT_FALSE(files.isFileExist("/no/such/file.png"));
}

TEST_F(FileUtilsTest, RelativeEntriesFollowTheResourceRoot) {
    files.setDefaultResourceRoot(temp.path().string());
    files.setSearchPaths({"a", "b/", b});
    // "a" and "b/" are put under the root and given one closing slash, while the absolute b is
    // left alone. The repeated folder is kept, not merged.
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{a, b, b}));
    EXPECT_EQ(files.getDefaultResourceRoot(), temp.path().string() + "/");
    EXPECT_EQ(files.fullPathForFilename("only-b.txt"), b + "only-b.txt");

    files.setDefaultResourceRoot(b);
    // The entries follow a later change of root: "a", first resolved to temp/a/, now reads as
    // temp/b/a/. The absolute entry still points to b, which is why the next lookup succeeds.
    EXPECT_EQ(files.getSearchPaths().front(), b + "a/");
    EXPECT_EQ(files.fullPathForFilename("sub/deep.txt"), b + "sub/deep.txt");
}

TEST_F(FileUtilsTest, ARelativeResourceRootBecomesAbsolute) {
    // The game reads the search paths back and adds its sub-folders: a
    // relative root must not be put in front of them a second time.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process. All results are therefore gathered first
    // and the old directory restored before anything is compared.
    std::filesystem::current_path(temp.path());
    files.setDefaultResourceRoot("./b/../b");
    // An empty entry stands for the resource root itself.
    files.setSearchPaths({""});
    std::vector<std::string> paths = files.getSearchPaths();
    paths.emplace_back("sub");
    // The list read back holds b as an absolute path, so setting it again leaves it unchanged.
    // Only the new "sub" is put under the root, giving b/sub/, where deep.txt lies.
    files.setSearchPaths(paths);
    const std::string root = files.getDefaultResourceRoot();
    const std::string found = files.fullPathForFilename("only-b.txt");
    const std::string deep = files.fullPathForFilename("deep.txt");
    std::filesystem::current_path(before);

    EXPECT_EQ(root, b);
    EXPECT_EQ(found, b + "only-b.txt");
    EXPECT_EQ(deep, b + "sub/deep.txt");
}

TEST_F(FileUtilsTest, ResetSearchesTheResourceRootAlone) {
    files.setSearchPaths({a});
    // Drops the entry for a. Without the reset the list would still hold a and not the new root.
    files.reset();
    files.setDefaultResourceRoot(b);
    EXPECT_EQ(files.getSearchPaths(), std::vector<std::string>{b});
    EXPECT_EQ(files.fullPathForFilename("only-b.txt"), b + "only-b.txt");
}

TEST_F(FileUtilsTest, AddSearchPathKeepsOrderAtEitherEnd) {
    files.setSearchPaths({a});
    files.addSearchPath(b);
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from a");
    // The flag puts the entry in front. b is already in the list and now stands there twice, so
    // adding does not remove duplicates.
    files.addSearchPath(b, true);
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{b, a, b}));
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from b");
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    // Two levels deep and not yet present, so the parents have to be created as well.
    const std::string wanted = temp / "save/slot";
    files.setWritablePath(wanted);
    const std::string path = files.getWritablePath();
    EXPECT_EQ(path, wanted + "/");
    EXPECT_TRUE(std::filesystem::is_directory(path));

    files.setWritablePath(wanted + "/");
    EXPECT_EQ(files.getWritablePath(), wanted + "/") << "no doubled slash";

    std::filesystem::remove_all(wanted);
    // The getter itself brings the folder back, so a caller can write to the path it returns
    // without checking first.
    EXPECT_TRUE(std::filesystem::is_directory(files.getWritablePath())) << "recreated when removed";
}

TEST_F(FileUtilsTest, ARelativeWritablePathBecomesAbsolute) {
    // Names without a leading "/" go through the search paths: a relative
    // writable folder would hide every file written into it.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    files.setSearchPaths({a});
    files.setWritablePath("run/./out/../writable");
    // Resolved against the working directory of that moment: "run/./out/../writable" shortens to
    // run/writable under temp. The directory is switched back before the file is written, so the
    // write succeeds only if the path is truly absolute.
    const std::string path = files.getWritablePath();
    std::filesystem::current_path(before);

    EXPECT_EQ(path, temp / "run/writable/");
    ASSERT_TRUE(files.writeStringToFile("icon", path + "icon.png"));
    EXPECT_TRUE(files.isFileExist(path + "icon.png"));
    EXPECT_EQ(files.getStringFromFile(path + "icon.png"), "icon");
}

TEST_F(FileUtilsTest, BytesRoundTripAndFilesCanBeRemoved) {
    std::vector<std::uint8_t> bytes;
    // Holds every byte value once, from 255 down to 0, so a text conversion or a stop at a zero
    // byte would show.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
    }
    const std::string path = files.getWritablePath() + "blob.bin";
    ASSERT_TRUE(files.writeDataToFile(bytes, path));
    EXPECT_EQ(files.getDataFromFile(path), bytes);
    // Five characters over a file of 256 bytes: if the old content were not cut off, its tail
    // would be read back too.
    EXPECT_TRUE(files.writeStringToFile("short", path));
    EXPECT_EQ(files.getStringFromFile(path), "short") << "writing replaces, not appends";

    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.isFileExist(path));
    // Removing a file that is already gone reports false.
    EXPECT_FALSE(files.removeFile(path));
    EXPECT_FALSE(files.writeStringToFile("x", temp / "missing-folder/file.txt"));
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParents) {
    const std::string nested = temp / "x/y/z";
    EXPECT_TRUE(files.createDirectory(nested));
    EXPECT_TRUE(files.isDirectoryExist(nested));
    EXPECT_TRUE(files.createDirectory(nested)) << "an existing folder is fine";
    // shared.txt is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(files.createDirectory(temp / "a/shared.txt/inside"));
}

}  // namespace
}  // namespace platform_test
