// The file layer: queries, folders, and text and byte files. A backslash in a
// path is read as a slash everywhere. Saves go to a temporary file in the same
// folder that is flushed and then renamed over the old one, so a failed or
// interrupted save leaves the previous file whole.
#include "platform/files_local.h"
#include "platform/platform_local.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace detail {

// Replacing single bytes cannot damage a character: in UTF-8 the bytes of multi-byte characters
// are all 0x80 or above, so a backslash byte is always a real backslash.
std::string nativePath(StringView path)
{
    std::string out = toUtf8(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace detail

namespace {

using detail::nativePath;

// Returns 1 for a regular file, 2 for a folder and 0 for anything else, including a missing path,
// a device or a socket. stat follows links, so a link counts as what it points to.
int nativeFileType(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return 2;
    return S_ISREG(st.st_mode) ? 1 : 0;
}

// A folder that is already there counts as success, even if another process made it a moment ago;
// a file of that name does not.
bool makeOneDir(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && nativeFileType(path) == 2);
}

// Removes a folder and everything below it without following links.
bool removeTree(const std::string& path)
{
    // Errors inside the loop are passed over because an entry left behind makes the final rmdir
    // fail, so the result still tells whether the whole tree is gone.
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "/" + name;
            struct stat st {};
            // lstat describes the link itself, so a link to a folder goes to unlink and its target
            // stays untouched.
            if (::lstat(child.c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                removeTree(child);
            else
                ::unlink(child.c_str());
        }
        ::closedir(dir);
    }
    return ::rmdir(path.c_str()) == 0;
}

// write may take fewer bytes than asked for, so the pointer and the count move on by what was
// taken: 10 bytes with 4 written leaves 6 for the next round.
bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The mode a saved file should end up with: the permission bits of the file being replaced, or
// what a plain create would give. With a umask of 022 a new file gets 0644.
mode_t newFileMode(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeFileReplacing(const std::string& path, const uint8_t* data, size_t size)
{
    if (path.empty() || nativeFileType(path) == 2)
        return false;
    // mkstemp replaces the X's in this string with a unique ending, so temp holds the real name
    // afterwards. removeStaleTempFiles recognises leftovers by the ".tmp-" part, so the two must
    // change together.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data, size);
    // mkstemp creates the file for its owner only, so the mode has to be set before the rename
    // makes it visible under the final name.
    ok = ok && ::fchmod(fd, newFileMode(path)) == 0;
    // Without the flush before the rename, a crash could leave the new name pointing at data that
    // never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed; its own error also
    // fails the save.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// Whenever this returns false, out is empty, so a caller never sees part of a file.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be refused here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size is only a hint to save reallocations; the loop reads to the real end even if the
    // file grows or reports 0.
    if (S_ISREG(st.st_mode))
        out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

// from must not be larger than the byte count, or the unsigned subtraction in the reserve would
// wrap. loadText passes 2 after checking for a two-byte mark.
String decodeUtf16(const std::vector<uint8_t>& bytes, size_t from, bool bigEndian)
{
    String out;
    out.reserve((bytes.size() - from) / 2);
    // An odd last byte is not a character.
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        // The little-endian bytes AC 20 give hi 0x20 and lo 0xAC, so 0x20AC.
        const unsigned hi = bigEndian ? bytes[i] : bytes[i + 1];
        const unsigned lo = bigEndian ? bytes[i + 1] : bytes[i];
        out.push_back(static_cast<char16_t>((hi << 8) | lo));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- queries and folders

int fileType(const String& path)
{
    return nativeFileType(nativePath(path));
}

bool createDir(const String& path, bool recurse)
{
    std::string native = nativePath(path);
    // The size test keeps "/" itself from being stripped to nothing.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    if (!recurse)
        return makeOneDir(native);
    // Starting at 1 skips a leading slash. "/a/b/c" makes "/a" and "/a/b" here, and the last call
    // makes the full path.
    for (size_t pos = native.find('/', 1); pos != std::string::npos; pos = native.find('/', pos + 1)) {
        const std::string prefix = native.substr(0, pos);
        // A doubled slash, as in "a//b", yields the prefix "a/", which is skipped because "a" was
        // handled just before.
        if (prefix.back() != '/' && nativeFileType(prefix) != 2 && !makeOneDir(prefix))
            return false;
    }
    return makeOneDir(native);
}

// A link is removed itself, even one that points to a folder; real folders are refused.
bool deleteFile(const String& path)
{
    const std::string native = nativePath(path);
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(native.c_str()) == 0;
}

// A link to a folder is refused here. Without recurse, only an empty folder can be removed.
bool deleteDir(const String& path, bool recurse)
{
    const std::string native = nativePath(path);
    struct stat st {};
    if (native.empty() || ::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return recurse ? removeTree(native) : ::rmdir(native.c_str()) == 0;
}

// An existing file at the target is replaced; a move to another file system fails.
bool renameFile(const String& from, const String& to)
{
    return ::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

// Returns bare names of files and folders alike, sorted by their UTF-8 bytes. A folder that cannot
// be opened gives an empty list, the same as an empty one.
std::vector<String> readDir(const String& path)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(nativePath(path).c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Directory order differs between file systems; sorted names keep runs alike.
    std::sort(names.begin(), names.end());
    std::vector<String> out;
    out.reserve(names.size());
    for (const std::string& name : names)
        out.push_back(fromUtf8(name));
    return out;
}

// Clears what interrupted saves left in this one folder, without going into subfolders, and
// returns the names it really deleted.
std::vector<String> removeStaleTempFiles(const String& folder)
{
    std::vector<String> removed;
    std::string native = nativePath(folder);
    // A trailing slash would make open follow a link in the last place.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    const int dirFd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return removed;
    // Once this succeeds the stream owns dirFd and closedir closes it; only the failure path
    // closes it directly.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return removed;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t mark = name.find(".tmp-");
        // The mark needs text on both sides: "a.txt.tmp-Ab12Cd" qualifies, while ".tmp-x" and
        // "a.tmp-" are left alone.
        if (mark == std::string::npos || mark == 0 || mark + 5 >= name.size())
            continue;
        // Names are resolved against the open folder, so a folder swapped for
        // a link meanwhile cannot lead elsewhere; unlinkat never follows a link.
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(dirFd, name.c_str(), 0) == 0)
            removed.push_back(fromUtf8(name));
    }
    ::closedir(dir);
    std::sort(removed.begin(), removed.end());
    return removed;
}

String currentDir()
{
    std::vector<char> buf(PATH_MAX);
    // ERANGE means the buffer was too small, so it doubles and tries again; any other error gives
    // an empty string.
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return String();
        buf.resize(buf.size() * 2);
    }
    return fromUtf8(buf.data());
}

bool changeDir(const String& path)
{
    const std::string native = nativePath(path);
    return !native.empty() && ::chdir(native.c_str()) == 0;
}

// Works on the text alone and does not resolve links. From "/home", "a/../b" gives "/home/b".
String realPath(const String& path)
{
    String full = fromUtf8(nativePath(path));
    if (full.empty() || full[0] != u'/')
        full = currentDir() + u"/" + full;
    // Resolved by name (the path need not exist): "." dropped, ".." takes one back.
    std::vector<String> parts;
    size_t start = 0;
    while (start <= full.size()) {
        size_t end = full.find(u'/', start);
        if (end == String::npos)
            end = full.size();
        const String part = full.substr(start, end - start);
        if (part == u"..") {
            // A ".." at the root has nothing to take back and is dropped, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    String out;
    for (const String& part : parts)
        out += u"/" + part;
    return out.empty() ? String(u"/") : out;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a name without a slash gives an empty string.
String extractDir(const String& path)
{
    const String p = fromUtf8(nativePath(path));
    const size_t slash = p.rfind(u'/');
    if (slash == String::npos)
        return String();
    if (slash == 0)
        return String(u"/");
    return p.substr(0, slash);
}

void changeToExecutableDir(const char* argv0)
{
    std::string exe;
    std::vector<char> buf(PATH_MAX);
    // readlink adds no terminating zero, so the text is taken by the length n.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) {
        exe.assign(buf.data(), static_cast<size_t>(n));
    } else if (argv0 != nullptr && std::string(argv0).find('/') != std::string::npos) {
        // This fallback needs a slash in argv0, because a bare name was looked up through PATH and
        // does not tell the folder. If neither way works, the working folder stays as it is.
        if (char* resolved = ::realpath(argv0, nullptr)) {
            exe = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string dir = slash == 0 ? std::string("/") : exe.substr(0, slash);
    if (::chdir(dir.c_str()) != 0)
        printLine(u"Can't change to the program's folder: " + fromUtf8(dir));
}

// ---------------------------------------------------------------- text and bytes

String loadText(const String& path, bool* ok)
{
    detail::loadingFrameIfDue();
    std::vector<uint8_t> bytes;
    const bool read = readWholeFile(nativePath(path), bytes);
    if (ok != nullptr)
        *ok = read;
    if (!read)
        return String();
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return decodeUtf16(bytes, 2, true);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return decodeUtf16(bytes, 2, false);
    // UTF-8 is recognised only by its three-byte mark. Without any mark each byte becomes one
    // character, so C3 A9 is read as two characters.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3));
    return fromLatin1(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Returns 1 when this process holds the lock, 0 when another holder has it, and -1 on any other
// failure. The descriptor is kept open on purpose, since closing it would release the lock.
int lockForProcess(const String& path)
{
    // One descriptor per path for the whole run: a second flock on a new
    // descriptor would fail even in this process.
    static std::vector<std::pair<std::string, int>> held;
    const std::string native = nativePath(path);
    for (const auto& [lockedPath, fd] : held)
        if (lockedPath == native)
            return 1;
    const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close can overwrite errno, so it is saved first.
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? 0 : -1;
    }
    held.emplace_back(native, fd);
    return 1;
}

// Text whose characters all fit in 0xFF is saved with one byte each; a single larger one switches
// the whole file to little-endian UTF-16, with the FF FE mark that loadText looks for.
bool saveText(const String& text, const String& path)
{
    const bool latin1 = std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
    std::vector<uint8_t> bytes;
    if (latin1) {
        bytes.assign(text.begin(), text.end());
    } else {
        bytes.reserve(2 + text.size() * 2);
        bytes.push_back(0xFF);
        bytes.push_back(0xFE);
        for (const char16_t c : text) {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    return saveBytes(bytes, path);
}

namespace detail {

bool readNativeFile(const std::string& path, std::vector<uint8_t>& out)
{
    return readWholeFile(path, out);
}

} // namespace detail

bool loadBytes(const String& path, std::vector<uint8_t>& out)
{
    detail::loadingFrameIfDue();
    return readWholeFile(nativePath(path), out);
}

bool saveBytes(const std::vector<uint8_t>& data, const String& path)
{
    return writeFileReplacing(nativePath(path), data.data(), data.size());
}

} // namespace plat
