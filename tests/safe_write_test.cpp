// Every file the program writes goes through the safe write: the new file is
// whole before it takes the old one's place, and a failure leaves the old
// file as it was, byte for byte.

#include "platform/safe_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "temp_folder.h"

namespace platform {
namespace {

using vorn::testing::TempFolder;

std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteOld(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

unsigned Mode(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

class DiskSpace {
public:
    explicit DiskSpace(std::uint64_t bytes) { SetDiskSpaceForTests(bytes); }
    ~DiskSpace() { SetDiskSpaceForTests(std::nullopt); }
};

TEST(SafeWriteTest, NewFileGetsTheBytesAndTheUsualPermissions) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "new.bmp";
    const auto bytes = Bytes(5000, 3);
    EXPECT_EQ(WriteFileSafely(target, bytes), std::nullopt);
    EXPECT_EQ(ReadAll(target), bytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"new.bmp"});
    // What any newly created file gets under the process's mask.
    const auto plain = folder.Path() / "plain";
    WriteOld(plain, {});
    EXPECT_EQ(Mode(target), Mode(plain));
}

TEST(SafeWriteTest, ExistingFileIsReplacedWholeAndKeepsItsPermissions) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "old.bmp";
    WriteOld(target, Bytes(9000, 1));
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    const auto bytes = Bytes(300, 9);  // shorter: nothing of the old tail may stay
    EXPECT_EQ(WriteFileSafely(target, bytes), std::nullopt);
    EXPECT_EQ(ReadAll(target), bytes);
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Names(folder.Path()).size(), 1u);
}

// A full disk cuts the write short at any point: before the first byte,
// after one, in the middle, one byte before the end.
TEST(SafeWriteTest, FailedWriteLeavesTheOldFileByteIdentical) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "old.fly";
    const auto old = Bytes(4000, 5);
    const auto bytes = Bytes(6000, 8);
    for (const std::uint64_t space : {0u, 1u, 3000u, 5999u}) {
        WriteOld(target, old);
        {
            const DiskSpace full(space);
            EXPECT_EQ(WriteFileSafely(target, bytes), WriteError::CannotWrite) << space;
        }
        EXPECT_EQ(ReadAll(target), old) << space;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"old.fly"}) << space;
    }
    const DiskSpace exactly(bytes.size());
    EXPECT_EQ(WriteFileSafely(target, bytes), std::nullopt);
    EXPECT_EQ(ReadAll(target), bytes);
}

// The same with the kernel refusing the bytes: a file-size limit in a child.
TEST(SafeWriteTest, FileSizeLimitLeavesTheOldFileByteIdentical) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "old.bmp";
    const auto old = Bytes(100, 2);
    WriteOld(target, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto error = WriteFileSafely(target, Bytes(5000, 4));
        ::_exit(error == WriteError::CannotWrite ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"old.bmp"});
}

TEST(SafeWriteTest, NoPlaceToCreateTheFile) {
    const TempFolder folder("safe_write");
    const auto notAFolder = folder.Path() / "plain";
    WriteOld(notAFolder, Bytes(10, 0));
    std::filesystem::create_directory(folder.Path() / "folder");
    const std::filesystem::path targets[] = {
        folder.Path() / "missing" / "a.bmp",  // no such folder
        notAFolder / "a.bmp",                 // a file where a folder should be
        folder.Path() / "folder",             // the target is a folder
    };
    for (const auto& target : targets)
        EXPECT_EQ(WriteFileSafely(target, Bytes(10, 1)), WriteError::CannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "folder"));
    EXPECT_EQ(ReadAll(notAFolder), Bytes(10, 0));
}

// Permission bits do not stop a privileged user; the test then has nothing to show.
TEST(SafeWriteTest, UnwritableFolderAndReadOnlyFile) {
    const TempFolder folder("safe_write");
    const auto locked = folder.Path() / "locked";
    std::filesystem::create_directory(locked);
    const auto old = locked / "old.bmp";
    WriteOld(old, Bytes(50, 6));
    std::filesystem::permissions(old, std::filesystem::perms(0444));
    std::filesystem::permissions(locked, std::filesystem::perms(0555));
    if (::access(locked.c_str(), W_OK) == 0) {
        std::filesystem::permissions(locked, std::filesystem::perms(0755));
        GTEST_SKIP() << "running with rights that ignore permission bits";
    }
    EXPECT_EQ(WriteFileSafely(locked / "new.bmp", Bytes(10, 1)), WriteError::CannotCreate);
    EXPECT_EQ(WriteFileSafely(old, Bytes(10, 1)), WriteError::CannotCreate);
    std::filesystem::permissions(locked, std::filesystem::perms(0755));
    // A writable folder does not make a read-only file writable.
    EXPECT_EQ(WriteFileSafely(old, Bytes(10, 1)), WriteError::CannotCreate);
    EXPECT_EQ(ReadAll(old), Bytes(50, 6));
    EXPECT_EQ(Names(locked), std::vector<std::string>{"old.bmp"});
}

TEST(SafeWriteTest, StreamedFileAppearsOnlyAtCommit) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "run.fly";
    WriteOld(target, Bytes(20, 7));
    {
        auto created = SafeFile::Create(target);
        ASSERT_TRUE(std::holds_alternative<SafeFile>(created));
        SafeFile file = std::move(std::get<SafeFile>(created));
        EXPECT_TRUE(file.Write(Bytes(8, 0)));
        EXPECT_TRUE(file.Write(Bytes(8, 100)));
        EXPECT_TRUE(file.WriteAt(4, Bytes(4, 50)));
        EXPECT_EQ(ReadAll(target), Bytes(20, 7));
        EXPECT_EQ(file.Commit(), std::nullopt);
    }
    std::vector<std::uint8_t> expected = Bytes(8, 0);
    const auto middle = Bytes(4, 50);
    std::copy(middle.begin(), middle.end(), expected.begin() + 4);
    const auto second = Bytes(8, 100);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ReadAll(target), expected);
    EXPECT_EQ(Names(folder.Path()).size(), 1u);
}

TEST(SafeWriteTest, AbandonedFileLeavesNoTrace) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "run.fly";
    WriteOld(target, Bytes(20, 7));
    {
        auto created = SafeFile::Create(target);
        ASSERT_TRUE(std::holds_alternative<SafeFile>(created));
        std::get<SafeFile>(created).Write(Bytes(100, 1));
    }
    EXPECT_EQ(ReadAll(target), Bytes(20, 7));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"run.fly"});
}

TEST(SafeWriteTest, SavingOverALinkReplacesTheLinkedFile) {
    const TempFolder folder("safe_write");
    const auto real = folder.Path() / "real.bmp";
    const auto link = folder.Path() / "link.bmp";
    WriteOld(real, Bytes(20, 7));
    std::filesystem::create_symlink(real, link);
    EXPECT_EQ(WriteFileSafely(link, Bytes(30, 2)), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(real), Bytes(30, 2));
}

// Nothing but a regular file is replaced: a FIFO or a device node under the
// name, or a link to one, stays as it is and the write is refused.
TEST(SafeWriteTest, WhatIsNoRegularFileIsLeftAsItIs) {
    const TempFolder folder("safe_write");
    const auto fifo = folder.Path() / "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto linkToFifo = folder.Path() / "to-pipe.bmp";
    std::filesystem::create_symlink("pipe.bmp", linkToFifo);
    std::vector<std::filesystem::path> targets = {fifo, linkToFifo};
    // The node of the null device, made here, so that a write over it cannot cost the real one.
    const auto device = folder.Path() / "null.bmp";
    const dev_t null = ::makedev(1, 3);
    const bool madeDevice = ::mknod(device.c_str(), S_IFCHR | 0666, null) == 0;
    if (madeDevice) targets.push_back(device);

    for (const auto& target : targets)
        EXPECT_EQ(WriteFileSafely(target, Bytes(10, 1)), WriteError::CannotCreate) << target;
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(linkToFifo));
    if (madeDevice) {
        ASSERT_EQ(::lstat(device.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, null);
    }
    EXPECT_EQ(Names(folder.Path()).size(), targets.size());
    if (!madeDevice) GTEST_SKIP() << "no right to make a device node; the FIFO and the link were checked";
}

// A link to no file yet creates the file it names, through a chain of links
// too; the links stay links. A chain that loops is refused.
TEST(SafeWriteTest, DanglingLinkCreatesTheFileItNames) {
    const TempFolder folder("safe_write");
    std::filesystem::create_directory(folder.Path() / "pictures");
    const auto link = folder.Path() / "link.bmp";
    const auto hop = folder.Path() / "hop.bmp";
    std::filesystem::create_symlink("hop.bmp", link);
    std::filesystem::create_symlink("pictures/made.bmp", hop);
    EXPECT_EQ(WriteFileSafely(link, Bytes(30, 2)), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(hop));
    EXPECT_EQ(ReadAll(folder.Path() / "pictures" / "made.bmp"), Bytes(30, 2));
    EXPECT_EQ(Names(folder.Path() / "pictures"), std::vector<std::string>{"made.bmp"});

    const auto loop = folder.Path() / "loop.bmp";
    std::filesystem::create_symlink("loop.bmp", loop);
    EXPECT_EQ(WriteFileSafely(loop, Bytes(30, 2)), WriteError::CannotCreate);
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

TEST(SafeWriteTest, SetUserAndSetGroupBitsAreNotCarriedOver) {
    const TempFolder folder("safe_write");
    for (const unsigned mode : {04755u, 02750u, 06711u}) {
        const auto target = folder.Path() / "tool";
        WriteOld(target, Bytes(20, 7));
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(Mode(target), mode);
        EXPECT_EQ(WriteFileSafely(target, Bytes(30, 2)), std::nullopt);
        EXPECT_EQ(Mode(target), mode & 0777) << std::oct << mode;
    }
}

// Only a privileged user may give a file to someone else; others keep what they may.
TEST(SafeWriteTest, OwnerAndGroupAreKept) {
    const TempFolder folder("safe_write");
    const auto target = folder.Path() / "shared.bmp";
    WriteOld(target, Bytes(20, 7));
    const uid_t owner = ::geteuid() == 0 ? 12345 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 23456 : ::getegid();
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    EXPECT_EQ(WriteFileSafely(target, Bytes(30, 2)), std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged user can show another owner kept";
}

// A write killed before its commit leaves its temporary file; the next write
// into the folder removes it, and nothing that is not such a leftover.
TEST(SafeWriteTest, TemporaryOfAKilledWriteIsRemovedByTheNextWrite) {
    const TempFolder folder("safe_write");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto created = SafeFile::Create(folder.Path() / "run.fly");
        if (std::holds_alternative<SafeFile>(created)) std::get<SafeFile>(created).Write(Bytes(100, 1));
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = Names(folder.Path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".vorn-" + std::to_string(child) + "-")) << left[0];

    // A live writer's file and names that only look alike stay.
    const std::vector<std::string> kept = {
        ".vorn-" + std::to_string(::getpid()) + "-77.tmp", ".vorn-" + std::to_string(child) + "-0.tmp.bak",
        ".vorn-" + std::to_string(child) + "-x.tmp", "vorn-" + std::to_string(child) + "-0.tmp",
        ".vorn-" + std::to_string(child) + ".tmp"};
    for (const std::string& name : kept) WriteOld(folder.Path() / name, Bytes(5, 0));
    EXPECT_EQ(WriteFileSafely(folder.Path() / "next.bmp", Bytes(10, 3)), std::nullopt);

    std::vector<std::string> expected = kept;
    expected.push_back("next.bmp");
    std::vector<std::string> names = Names(folder.Path());
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace platform
